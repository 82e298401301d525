/*
 * Moves the extras between their own fields and the `buildings` dictionary. Take resets a field,
 * then pulls the entries it claims out of the dictionary and brings their values into range; Put
 * adds them back for writing. Both walk the table's extra rows, and the row type selects a single
 * key or a prefixed family.
 */
#include "game/state/SaveExtras.h"

#include <utility>
#include <vector>

#include "game/state/SaveRanges.h"

namespace {

using Buildings = SaveExtras::Buildings;

// `buildings` without the entries `taken` claims, handed to `take` in their order. The
// dictionary keeps its bucket count and version, so a save that held no extras reads and
// writes back the bytes it had.
template <class Claims, class Take>
void TakeOut(Buildings& buildings, Claims claims, Take take) {
  std::vector<std::pair<std::string, int32_t>> rest;
  bool any = false;
  for (const auto& [key, value] : buildings) {
    if (!claims(key)) {
      rest.emplace_back(key, value);
      continue;
    }
    any = true;
    take(key, value);
  }
  // FromParts cannot fail here: the keys were already unique, and a dictionary that held an entry
  // has at least one bucket. It also restores the version, which adding the entries would
  // otherwise have advanced.
  if (any) buildings = *Buildings::FromParts(std::move(rest), buildings.HashSize(), buildings.Version());
}

}  // namespace

void SaveExtras::Take(const SaveTable::Extra& row, Buildings& buildings) {
  *row.field = row.initial;
  TakeOut(
      buildings, [&](const std::string& key) { return key == row.name; },
      [&](const std::string&, int32_t value) { *row.field = SaveRanges::Clamp(row.name, value, row.range); });
}

void SaveExtras::Take(const SaveTable::ExtraFamily& row, Buildings& buildings) {
  *row.field = {};
  // The underscore is part of the match, so a row named "A" claims "A_1" but not "AB_1".
  const std::string prefix = std::string(row.name) + "_";
  size_t past = 0;
  TakeOut(
      buildings, [&](const std::string& key) { return key.starts_with(prefix); },
      [&](const std::string& key, int32_t value) {
        // Entries past the limit are still claimed, so they leave `buildings` as well instead of
        // staying there as buildings.
        if (row.field->size() == row.maxCount) {
          ++past;
          return;
        }
        row.field->Add(key, SaveRanges::Clamp(key, value, row.values));
      });
  if (past > 0)
    SaveRanges::Report(std::string(row.name) + " holds " + std::to_string(past) + " entries past the first " +
                       std::to_string(row.maxCount) + ", left out");
}

void SaveExtras::Put(const SaveTable::Extra& row, Buildings& buildings) {
  // A value equal to the initial one is not written; Take restores it when the key is absent.
  if (*row.field != row.initial) buildings[row.name] = *row.field;
}

void SaveExtras::Put(const SaveTable::ExtraFamily& row, Buildings& buildings) {
  for (const auto& [key, value] : *row.field) buildings[key] = value;
}

void SaveExtras::Take(Buildings& buildings) {
  SaveTable::ForEachExtra([&](const auto& row) { Take(row, buildings); });
}

void SaveExtras::Put(Buildings& buildings) {
  SaveTable::ForEachExtra([&](const auto& row) { Put(row, buildings); });
}
