/*
 * Maps grid cells to lists of entries, so a search looks only at the cells its bounds cover.
 * Insert turns bounds into a cell range and files the entry in each of those cells or, above the
 * cell limit, in the wide list. Update and Remove take it out by the range and flag stored with
 * it, so these must match where it is filed. Query gathers from the wide list and the covered
 * cells, then tests the exact bounds.
 */
#include "engine/physics/BroadphaseGrid.h"

#include <algorithm>
#include <cassert>

namespace {
constexpr int64_t wideCellCount = 64;  // past this many cells an entry is checked by every query
constexpr int coordinateLimit = (1 << 30) - 1;

template <class Visit>
void ForEachCell(const glm::ivec2& lo, const glm::ivec2& hi, Visit&& visit) {
  for (int x = lo.x; x <= hi.x; ++x)
    for (int z = lo.y; z <= hi.y; ++z) visit(x, z);
}
}  // namespace

BroadphaseGrid::BroadphaseGrid(float size) : inverseCellSize(1.0f / size) {}

int64_t BroadphaseGrid::CellRange::Count() const {
  // Both ends belong to the range, hence the added one: cells 3 to 5 are three.
  const glm::i64vec2 span = glm::i64vec2(hi - lo) + int64_t{1};
  return span.x * span.y;
}

BroadphaseGrid::CellRange BroadphaseGrid::CellsOf(const Aabb& bounds) const {
  // Rounds down by hand: without SSE4.1 std::floor is a library call, and this runs for
  // every query and every move.
  auto cell = [this](float v) {
    const float c = v * inverseCellSize;
    // The negated test also catches NaN, which fails every comparison and must not reach the
    // integer cast.
    if (!(c >= float(-coordinateLimit))) return -coordinateLimit;  // also a position that is not a number
    if (!(c <= float(coordinateLimit))) return coordinateLimit;
    const int truncated = static_cast<int>(c);
    // The cast rounds toward zero, so negative fractions need one less: with cells of 2 units, -3
    // gives c = -1.5, truncated to -1, which is above c, so the cell is -2.
    return float(truncated) > c ? truncated - 1 : truncated;
  };
  return {{cell(bounds.min.x), cell(bounds.min.z)}, {cell(bounds.max.x), cell(bounds.max.z)}};
}

// The casts through uint32_t stop a negative z from sign-extending over x's half: (1, -1) gives
// 0x00000001FFFFFFFF.
uint64_t BroadphaseGrid::Key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }

const std::vector<int>* BroadphaseGrid::CellAt(int x, int z) const {
  const uint32_t list = cells.Find(Key(x, z));
  return list == KeyIndex::none ? nullptr : &lists[list];
}

void BroadphaseGrid::AddToCells(int entry, const CellRange& r) {
  ForEachCell(r.lo, r.hi, [&](int x, int z) {
    const uint64_t key = Key(x, z);
    uint32_t list = cells.Find(key);
    if (list == KeyIndex::none) {
      if (freeLists.empty()) {
        list = uint32_t(lists.size());
        lists.emplace_back();
      } else {
        list = freeLists.back();
        freeLists.pop_back();
      }
      cells.Insert(key, list);
    }
    lists[list].push_back(entry);
  });
}

void BroadphaseGrid::RemoveFromCells(int entry, const CellRange& r) {
  ForEachCell(r.lo, r.hi, [&](int x, int z) {
    const uint64_t key = Key(x, z);
    const uint32_t list = cells.Find(key);
    if (list == KeyIndex::none) return;
    // Here `entries` is the cell's own list and hides the member of that name.
    auto& entries = lists[list];
    auto at = std::find(entries.begin(), entries.end(), entry);
    if (at != entries.end()) {
      *at = entries.back();
      entries.pop_back();
    }
    // An emptied cell gives up its key, and its list waits for AddToCells to reuse it under
    // another key.
    if (!entries.empty()) return;
    cells.Erase(key);
    freeLists.push_back(list);
  });
}

void BroadphaseGrid::AddWide(int entry) {
  entries[size_t(entry)].wideIndex = static_cast<int>(wide.size());
  wide.push_back(entry);
}

// The last wide entry fills the gap. Clearing wideIndex must come last, because `entry` may itself
// be that last one.
void BroadphaseGrid::RemoveWide(int entry) {
  const int at = entries[size_t(entry)].wideIndex;
  const int last = wide.back();
  wide[size_t(at)] = last;
  entries[size_t(last)].wideIndex = at;
  wide.pop_back();
  entries[size_t(entry)].wideIndex = -1;
}

void BroadphaseGrid::Insert(int entry, const Aabb& bounds) {
  assert(entry >= 0);
  if (size_t(entry) >= entries.size()) {
    entries.resize(size_t(entry) + 1);
    visitedMark.resize(entries.size(), 0);
  }
  Entry& e = entries[size_t(entry)];
  assert(!e.present);
  e.bounds = bounds;
  e.cells = CellsOf(bounds);
  e.present = true;
  e.wide = e.cells.Count() > wideCellCount;
  ++presentCount;
  if (e.wide) AddWide(entry);
  else AddToCells(entry, e.cells);
}

void BroadphaseGrid::Update(int entry, const Aabb& bounds) {
  Entry& e = entries[size_t(entry)];
  const CellRange range = CellsOf(bounds);
  e.bounds = bounds;
  // An equal range has an equal cell count, so the entry stays in the same lists and only its
  // bounds needed storing.
  if (range == e.cells) return;
  const bool nowWide = range.Count() > wideCellCount;
  // Taking it out needs the old flag and range, so both are overwritten only afterwards.
  if (e.wide) RemoveWide(entry);
  else RemoveFromCells(entry, e.cells);
  e.cells = range;
  e.wide = nowWide;
  if (e.wide) AddWide(entry);
  else AddToCells(entry, range);
}

void BroadphaseGrid::Remove(int entry) {
  if (!Contains(entry)) return;
  Entry& e = entries[size_t(entry)];
  if (e.wide) RemoveWide(entry);
  else RemoveFromCells(entry, e.cells);
  e.present = false;
  --presentCount;
}

bool BroadphaseGrid::Contains(int entry) const {
  return entry >= 0 && size_t(entry) < entries.size() && entries[size_t(entry)].present;
}

bool BroadphaseGrid::Visit(int entry, const Aabb& bounds) const {
  // Marked before the overlap test, so an entry listed in several covered cells is tested once per
  // query, even when it misses.
  if (visitedMark[size_t(entry)] == queryMark) return false;
  visitedMark[size_t(entry)] = queryMark;
  return entries[size_t(entry)].bounds.Overlaps(bounds);
}

void BroadphaseGrid::QueryAll(const Aabb& bounds, std::vector<int>& found) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].present && entries[i].bounds.Overlaps(bounds)) found.push_back(int(i));
}

void BroadphaseGrid::Query(const Aabb& bounds, std::vector<int>& found) const {
  const CellRange r = CellsOf(bounds);
  // A query wider than the whole population is cheaper as a plain scan.
  if (r.Count() > int64_t(presentCount)) return QueryAll(bounds, found);
  // Zero is the mark of entries never visited, so when the counter wraps all marks are cleared and
  // counting restarts at 1.
  if (++queryMark == 0) {
    std::fill(visitedMark.begin(), visitedMark.end(), 0);
    queryMark = 1;
  }
  for (int entry : wide)
    if (Visit(entry, bounds)) found.push_back(entry);
  ForEachCell(r.lo, r.hi, [&](int x, int z) {
    if (const std::vector<int>* list = CellAt(x, z))
      for (int entry : *list)
        if (Visit(entry, bounds)) found.push_back(entry);
  });
}
