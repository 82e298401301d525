/*
 * Derives the record's member names and its equality from the save table, so both follow the
 * table's rows.
 */
#include "game/state/PlayerData.h"

#include "game/state/SaveTable.h"

const std::array<const char*, PlayerData::memberCount> PlayerData::memberNames = [] {
  std::array<const char*, memberCount> names{};
  size_t i = 0;
  // The index is unchecked, so memberCount must equal the table's number of member rows.
  SaveTable::ForEachMember([&](const auto& row) { names[i++] = row.name; });
  return names;
}();

namespace {

template <class T>
bool Same(const T& a, const T& b) {
  return a == b;
}
bool Same(const nrbf::DateTime& a, const nrbf::DateTime& b) { return a.SameRaw(b); }

}  // namespace

bool PlayerData::operator==(const PlayerData& o) const {
  bool same = true;
  SaveTable::ForEachMember([&](const auto& row) { same = same && Same(this->*row.member, o.*row.member); });
  return same;
}
