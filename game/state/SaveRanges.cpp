/*
 * Brings a PlayerData record into the save table's ranges in place and logs what it changed.
 * BringIntoRange first sells carried pieces over the limit, then Walk visits each member row:
 * numbers are clamped, while lists and dictionaries are rebuilt only if something in them is out
 * of range. Null collections stay null.
 */
#include "game/state/SaveRanges.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"

namespace {

using SaveTable::Range;

bool Within(int64_t value, Range range) { return value >= range.lowest && value <= range.highest; }

std::string Span(Range range) { return std::to_string(range.lowest) + ".." + std::to_string(range.highest); }

// Pieces past the carried limit are sold as they stand (a pickup of kind k is worth 2k + 2),
// so a save claiming a stack too big to rebuild keeps the player's value without the wait.
// Counts of kinds the game does not know, and counts below 0, are left to the table's walk.
void SellCarriedOverLimit(PlayerData& d, Range kinds) {
  if (!d.collectdCorns) return;
  int64_t kept = 0, pieces = 0, money = 0;
  for (auto& [kind, count] : *d.collectdCorns) {
    if (count <= 0 || !Within(kind, kinds)) continue;
    // Earlier entries use up the room first. With room for 10 more and 15 pieces of kind 2, 10
    // stay and 5 are sold at 6 each, adding 30 to the money.
    const int64_t keep = std::min<int64_t>(std::max<int64_t>(SaveRanges::maxCarried - kept, 0), count);
    const int64_t over = count - keep;
    kept += keep;
    if (over == 0) continue;
    pieces += over;
    money += over * (2 * static_cast<int64_t>(kind) + 2);
    // Written through the iterator, so the dictionary's version does not advance; a kind sold
    // completely keeps its entry with count 0.
    count = static_cast<int32_t>(keep);
  }
  if (pieces == 0) return;
  // Summed in 64 bits and capped, because the sale can exceed what an int32 holds.
  d.money = static_cast<int32_t>(std::min<int64_t>(int64_t(d.money) + money, INT32_MAX));
  SaveRanges::Report(std::to_string(pieces) + " carried pieces over " + std::to_string(SaveRanges::maxCarried) +
                     " sold for " + std::to_string(money));
}

template <class K>
int64_t KeyMeasure(const K& key) {
  // A string key is measured by its length in bytes, so for such rows `keys` bounds the length; an
  // integer key is measured by its own value.
  if constexpr (std::is_same_v<K, std::string>) return static_cast<int64_t>(key.size());
  else return key;
}

// Brings one record member into its row's range.
class Walk {
 public:
  explicit Walk(PlayerData& record) : d(record) {}

  void operator()(const SaveTable::Int& row) const { d.*row.member = SaveRanges::Clamp(row.name, d.*row.member, row.range); }
  void operator()(const SaveTable::Bool&) const {}
  void operator()(const SaveTable::Date&) const {}

  void operator()(const SaveTable::List& row) const {
    auto& list = d.*row.member;
    if (!list) return;
    size_t outside = 0, past = 0;
    for (int32_t item : *list) outside += Within(item, row.items) ? 0 : 1;
    // A list already in range is left untouched, which preserves its capacity, version and the old
    // values past the count. A rebuilt list starts all of these afresh.
    if (outside == 0 && list->size() <= row.maxCount) return;
    SaveList<int32_t> kept;
    for (int32_t item : *list) {
      if (!Within(item, row.items)) continue;
      // Only items in range use up the limit: with items 1..5 and a limit of 2, {9, 1, 2, 3}
      // becomes {1, 2}, counting one outside and one past.
      if (kept.size() == row.maxCount) ++past;
      else kept.push_back(item);
    }
    list = std::move(kept);
    Counted(row.name, outside, "numbers outside " + Span(row.items) + ", left out");
    Counted(row.name, past, "numbers past the first " + std::to_string(row.maxCount) + ", left out");
  }

  template <class K>
  void operator()(const SaveTable::Dictionary<K>& row) const {
    auto& dict = d.*row.member;
    if (!dict) return;
    size_t badKeys = 0, badValues = 0, past = 0;
    std::vector<std::pair<K, int32_t>> kept;
    for (auto& [key, value] : *dict) {
      // A key out of range is dropped, not clamped, since a clamped key could collide with another
      // entry's and FromParts returns nothing for duplicates.
      if (!Within(KeyMeasure(key), row.keys)) {
        ++badKeys;
        continue;
      }
      if (!Within(value, row.values)) ++badValues;
      if (kept.size() == row.maxCount) ++past;
      else kept.emplace_back(key, std::clamp(value, row.values.lowest, row.values.highest));
    }
    if (badKeys + badValues + past == 0) return;
    // Bucket count and version are carried over, so only the entries differ from what was read.
    dict = SaveDictionary<K, int32_t>::FromParts(std::move(kept), dict->HashSize(), dict->Version());
    const char* keys = std::is_same_v<K, std::string> ? "keys longer than " : "keys outside ";
    const std::string keyBound =
        std::is_same_v<K, std::string> ? std::to_string(row.keys.highest) + " bytes" : Span(row.keys);
    Counted(row.name, badKeys, keys + keyBound + ", left out");
    Counted(row.name, badValues, "values outside " + Span(row.values) + ", brought into it");
    Counted(row.name, past, "entries past the first " + std::to_string(row.maxCount) + ", left out");
  }

 private:
  PlayerData& d;

  static void Counted(const char* name, size_t count, const std::string& what) {
    if (count > 0) SaveRanges::Report(std::string(name) + " holds " + std::to_string(count) + " " + what);
  }
};

}  // namespace

void SaveRanges::Report(const std::string& change) { Debug::Log("Save value out of range: " + change); }

int32_t SaveRanges::Clamp(const std::string& what, int32_t value, Range range) {
  if (Within(value, range)) return value;
  const int32_t clamped = std::clamp(value, range.lowest, range.highest);
  Report(what + " " + std::to_string(value) + " -> " + std::to_string(clamped));
  return clamped;
}

// The order matters. The sale's money must pass through the walk's clamp on `money`, and counts
// the walk had already cut down would no longer bring their full price.
void SaveRanges::BringIntoRange(PlayerData& d) {
  SellCarriedOverLimit(d, {0, SaveTable::maxNumber});
  SaveTable::ForEachMember(Walk(d));
}
