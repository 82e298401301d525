#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "game/player/GroundRect.h"

class WalkArea;

// A walker's way over the ground: the walk areas, less their holes (something solid), and
// less what it would rather keep off (a sell pad, while it carries corn to pay with) where a
// way round exists. The straight way is taken whenever it is free; otherwise the shortest way
// over a grid of the ground is found once, pulled tight into a few corners, and followed
// corner by corner until the goal or the ground changes or the walker leaves it. All points
// are ground x and z.
//
// The grid is built again only when a search is due and the ground changed since; a search
// is due when the way is lost, the goal moved, or a quarter of a second (15 calls) after
// the ground changed.
class WalkRoute {
 public:
  using Rect = GroundRect;
  struct Ground {
    std::vector<Rect> areas;  // where one may walk; with none, anywhere
    std::vector<Rect> holes;  // where no one may
    std::vector<Rect> avoid;  // kept off where a way round exists
    bool operator==(const Ground&) const = default;
  };
  static Ground Of(const std::vector<WalkArea*>& areas);  // the active areas and holes

  static constexpr float cellSize = 0.5f;

  // Where to walk next from `from` toward `to`: `to` itself when the straight way is free or
  // when no way leads there (walking straight then slides along the edge, as a person would),
  // else the next corner of the way round. A goal inside a hole is reached at the nearest
  // ground beside it.
  glm::vec2 Next(const Ground& ground, const glm::vec2& from, const glm::vec2& to);

 private:
  enum Cell : uint8_t { open = 0, blocked = 1, avoided = 2 };

  bool Free(const glm::vec2& p, bool avoiding) const;
  bool StraightFree(const glm::vec2& from, const glm::vec2& to, bool avoiding) const;
  bool Visible(const glm::vec2& from, const glm::vec2& to) const;
  bool Follow(const glm::vec2& from, const glm::vec2& to);
  bool Plan(const glm::vec2& from, const glm::vec2& to, bool avoiding);
  void Build();
  template <class Mark>
  void Fill(const Rect& r, Mark mark, bool byCentre);
  int CellAt(const glm::vec2& p) const;  // -1 beyond the grid
  glm::vec2 CentreOf(int cell) const;
  bool Passable(int cell) const { return grid[cell] == open || (!avoidingNow && grid[cell] == avoided); }
  int NearestPassable(const glm::vec2& p) const;
  bool Search(int start, int end);  // into `path`
  void PullTight(const glm::vec2& from, const glm::vec2& last);

  Ground ground;             // the latest ground asked about
  bool built = false;
  bool stale = false;        // the ground changed since the grid was built
  glm::vec2 origin{0.0f};    // the grid's lower corner
  int width = 0, height = 0;
  std::vector<uint8_t> grid;  // a Cell per cell, rows along x
  bool avoidingNow = true;   // the way being followed keeps off what it avoids
  bool avoidWanted = false;  // it was asked to when that way was planned

  std::vector<glm::vec2> corners;  // of the way being followed, the goal last
  size_t nextCorner = 0;
  glm::vec2 goal{0.0f};
  int callsSincePlan = 0;

  // The search's working lists, kept between searches so a search allocates nothing.
  std::vector<float> cost;
  std::vector<int> previous;
  std::vector<uint32_t> seen;  // the search number that last reached each cell
  std::vector<std::pair<float, int>> frontier;  // a heap of estimated length and cell
  std::vector<int> path;  // the cells of the way found
  uint32_t searchNumber = 0;
};
