#pragma once
#include <cstdint>
#include <string>

#include "game/state/SaveDictionary.h"
#include "game/state/SaveTable.h"

// The saved values beyond the record's members (the save table's extras) in and out of the
// record's `buildings`, where the file keeps them.
class SaveExtras {
 public:
  using Buildings = SaveDictionary<std::string, int32_t>;

  // Every extra taken out of `buildings` into its field (brought into its range, one log line
  // for each value changed); an extra the dictionary does not hold gets its initial value.
  static void Take(Buildings& buildings);
  // Every extra added to `buildings` after the entries it holds.
  static void Put(Buildings& buildings);

  // One row of either kind (the table's rows, or a test's own).
  static void Take(const SaveTable::Extra& row, Buildings& buildings);
  static void Take(const SaveTable::ExtraFamily& row, Buildings& buildings);
  static void Put(const SaveTable::Extra& row, Buildings& buildings);
  static void Put(const SaveTable::ExtraFamily& row, Buildings& buildings);
};
