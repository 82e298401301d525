#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Aabb.h"
#include "engine/physics/KeyIndex.h"

// A uniform grid hash over the ground plane: square cells in x and z, each a column of any
// height, since the world is flat and things pile up rather than float. Each entry (a collider
// slot) is listed in every cell its bounds touch, so a query costs the cells it covers, whatever
// the number of entries. Entries wider than a few cells (the ground, big volumes) go to a short
// list that every query checks.
class BroadphaseGrid {
 public:
  explicit BroadphaseGrid(float cellSize = 2.0f);

  void Insert(int entry, const Aabb& bounds);
  void Update(int entry, const Aabb& bounds);  // cheap when it stays in the same cells
  void Remove(int entry);
  bool Contains(int entry) const;

  // Appends every entry whose bounds overlap `bounds`, each once, in no particular order.
  void Query(const Aabb& bounds, std::vector<int>& found) const;

 private:
  struct CellRange {
    glm::ivec2 lo{0}, hi{0};  // x and z
    bool operator==(const CellRange&) const = default;
    int64_t Count() const;
  };
  struct Entry {
    Aabb bounds;
    CellRange cells;
    bool present = false;
    bool wide = false;
    int wideIndex = -1;
  };
  CellRange CellsOf(const Aabb& bounds) const;
  static uint64_t Key(int x, int z);
  const std::vector<int>* CellAt(int x, int z) const;
  void AddToCells(int entry, const CellRange& range);
  void RemoveFromCells(int entry, const CellRange& range);
  void AddWide(int entry);
  void RemoveWide(int entry);
  void QueryAll(const Aabb& bounds, std::vector<int>& found) const;
  bool Visit(int entry, const Aabb& bounds) const;

  float inverseCellSize;
  std::vector<Entry> entries;  // by entry index
  KeyIndex cells;                        // cell key -> its list in `lists`
  std::vector<std::vector<int>> lists;   // entries by cell; empty ones wait in `freeLists`
  std::vector<uint32_t> freeLists;
  std::vector<int> wide;
  int presentCount = 0;
  mutable std::vector<uint32_t> visitedMark;  // per entry: the query that last reported it
  mutable uint32_t queryMark = 0;
};
