#include "game/player/WalkRoute.h"

#include <algorithm>
#include <cmath>

#include "game/player/WalkArea.h"

namespace {

constexpr float sampleStep = 0.5f;      // how finely a straight way is checked against the rects
constexpr float startSlack = 0.75f;     // a walker pressed against an edge may stand in a cell that is not open
constexpr float sameGoal = 2.0f;        // a goal that moved less than this keeps its way
constexpr int replanCalls = 15;         // a way lost (or never found) is looked for again this seldom
constexpr int nearestRings = 16;        // how far off a goal or start the nearest open cell is looked for
constexpr size_t largestGrid = 4u << 20;  // cells; a ground larger than this is walked straight

bool OnAny(const std::vector<WalkRoute::Rect>& rects, const glm::vec2& p) {
  return std::any_of(rects.begin(), rects.end(), [&](const WalkRoute::Rect& r) { return r.Contains(p); });
}

// The eight neighbours of a cell: x step, y step, length of the step in cells.
struct Step {
  int dx, dy;
  float length;
};
constexpr Step steps[] = {{1, 0, 1.0f},         {-1, 0, 1.0f},        {0, 1, 1.0f},          {0, -1, 1.0f},
                          {1, 1, 1.41421356f}, {1, -1, 1.41421356f}, {-1, 1, 1.41421356f}, {-1, -1, 1.41421356f}};

}  // namespace

WalkRoute::Ground WalkRoute::Of(const std::vector<WalkArea*>& areas) {
  Ground g;
  for (const WalkArea* area : areas) {
    (area->hole ? g.holes : g.areas).push_back(area->Bounds());
  }
  return g;
}

// A ground that changed (a building popping up, the walker turning) leaves the way being
// followed as it is until the next search is due, so a ground that changes every frame does
// not cost a search every frame.
glm::vec2 WalkRoute::Next(const Ground& wanted, const glm::vec2& from, const glm::vec2& to) {
  if (!(wanted == ground)) {
    ground = wanted;
    stale = true;
  }
  // Standing on what it avoids, or going there, the walker avoids nothing.
  const bool avoiding = !ground.avoid.empty() && !OnAny(ground.avoid, from) && !OnAny(ground.avoid, to);
  if (StraightFree(from, to, avoiding)) {
    corners.clear();
    return to;
  }
  ++callsSincePlan;
  const bool sameWay = glm::distance(goal, to) < sameGoal && avoiding == avoidWanted;
  const bool due = callsSincePlan >= replanCalls;
  if (sameWay && !(stale && due) && Follow(from, to)) return corners[nextCorner];
  if (sameWay && !due) return corners.empty() ? to : corners[nextCorner];
  callsSincePlan = 0;
  goal = to;
  avoidWanted = avoiding;
  if (Plan(from, to, avoiding)) return corners[nextCorner];
  return to;
}

// The rects themselves, for the straight way: exact, unlike the grid's cells.
bool WalkRoute::Free(const glm::vec2& p, bool avoiding) const {
  if (!ground.areas.empty() && !OnAny(ground.areas, p)) return false;
  return !OnAny(ground.holes, p) && !(avoiding && OnAny(ground.avoid, p));
}

// The start itself is not judged: the walker stands there already.
bool WalkRoute::StraightFree(const glm::vec2& from, const glm::vec2& to, bool avoiding) const {
  const int samples = static_cast<int>(glm::length(to - from) / sampleStep) + 1;
  for (int i = 1; i <= samples; ++i)
    if (!Free(from + (to - from) * (static_cast<float>(i) / static_cast<float>(samples)), avoiding)) return false;
  return true;
}

// Over the grid's cells, as the way was planned.
bool WalkRoute::Visible(const glm::vec2& from, const glm::vec2& to) const {
  const float length = glm::length(to - from);
  const int samples = static_cast<int>(length / (0.5f * cellSize)) + 1;
  for (int i = 1; i <= samples; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(samples);
    if (share * length < startSlack) continue;
    const int cell = CellAt(from + (to - from) * share);
    if (cell < 0 || !Passable(cell)) return false;
  }
  return true;
}

// On along the way planned: to the farthest of the next corners in sight.
bool WalkRoute::Follow(const glm::vec2& from, const glm::vec2& to) {
  if (!built || corners.empty()) return false;
  corners.back() = Free(to, avoidingNow) ? to : corners.back();
  while (nextCorner + 1 < corners.size() &&
         (glm::distance(from, corners[nextCorner]) < cellSize || Visible(from, corners[nextCorner + 1])))
    ++nextCorner;
  return Visible(from, corners[nextCorner]);
}

// Avoiding what it should where it can, else by the shortest way at all.
bool WalkRoute::Plan(const glm::vec2& from, const glm::vec2& to, bool avoiding) {
  if (stale || !built) Build();
  corners.clear();
  if (!built) return false;
  for (const bool mode : {true, false}) {
    if (mode && !avoiding) continue;
    avoidingNow = mode;
    const int start = NearestPassable(from), end = NearestPassable(to);
    if (start < 0 || end < 0 || !Search(start, end)) continue;
    PullTight(from, Free(to, mode) ? to : CentreOf(end));
    return true;
  }
  return false;
}

// Cells are open where their centre lies on an area, and closed wherever any part of them
// lies in a hole, so a way over open cells keeps clear of the walls.
void WalkRoute::Build() {
  built = false;
  stale = false;
  std::vector<Rect> extent = ground.areas.empty() ? ground.holes : ground.areas;
  if (ground.areas.empty()) extent.insert(extent.end(), ground.avoid.begin(), ground.avoid.end());
  if (extent.empty()) return;
  Rect bounds = extent.front();
  for (const Rect& r : extent) bounds = {glm::min(bounds.min, r.min), glm::max(bounds.max, r.max)};
  if (ground.areas.empty()) bounds = {bounds.min - glm::vec2(20.0f), bounds.max + glm::vec2(20.0f)};
  origin = glm::floor(bounds.min / cellSize) * cellSize;
  width = static_cast<int>(std::ceil((bounds.max.x - origin.x) / cellSize)) + 1;
  height = static_cast<int>(std::ceil((bounds.max.y - origin.y) / cellSize)) + 1;
  if (static_cast<size_t>(width) * static_cast<size_t>(height) > largestGrid) return;
  grid.assign(static_cast<size_t>(width) * static_cast<size_t>(height), static_cast<uint8_t>(ground.areas.empty() ? open : blocked));
  for (const Rect& area : ground.areas)
    Fill(area, [](uint8_t& c) { c = open; }, true);
  for (const Rect& hole : ground.holes)
    Fill(hole, [](uint8_t& c) { c = blocked; }, false);
  for (const Rect& avoid : ground.avoid)
    Fill(avoid, [](uint8_t& c) { c = c == open ? static_cast<uint8_t>(avoided) : c; }, false);
  built = true;
}

// The cells whose centre lies in `r` (`byCentre`), or that `r` touches at all.
template <class Mark>
void WalkRoute::Fill(const Rect& r, Mark mark, bool byCentre) {
  const float shift = byCentre ? 0.5f : 0.0f;
  const int x0 = std::max(0, static_cast<int>(std::ceil((r.min.x - origin.x) / cellSize - shift - (byCentre ? 0.0f : 1.0f))));
  const int y0 = std::max(0, static_cast<int>(std::ceil((r.min.y - origin.y) / cellSize - shift - (byCentre ? 0.0f : 1.0f))));
  const int x1 = std::min(width - 1, static_cast<int>(std::floor((r.max.x - origin.x) / cellSize - shift)));
  const int y1 = std::min(height - 1, static_cast<int>(std::floor((r.max.y - origin.y) / cellSize - shift)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) mark(grid[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
}

int WalkRoute::CellAt(const glm::vec2& p) const {
  const glm::vec2 at = (p - origin) / cellSize;
  if (at.x < 0.0f || at.y < 0.0f || at.x >= static_cast<float>(width) || at.y >= static_cast<float>(height)) return -1;
  return static_cast<int>(at.y) * width + static_cast<int>(at.x);
}

glm::vec2 WalkRoute::CentreOf(int cell) const {
  return origin + (glm::vec2(static_cast<float>(cell % width), static_cast<float>(cell / width)) + 0.5f) * cellSize;
}

// The open cell nearest `p` (on the grid's edge when `p` lies beyond it), ring by ring.
int WalkRoute::NearestPassable(const glm::vec2& p) const {
  const glm::vec2 at = (p - origin) / cellSize;
  const int cx = std::clamp(static_cast<int>(std::floor(at.x)), 0, width - 1);
  const int cy = std::clamp(static_cast<int>(std::floor(at.y)), 0, height - 1);
  for (int ring = 0; ring <= nearestRings; ++ring) {
    int best = -1;
    float bestDistance = INFINITY;
    for (int y = std::max(0, cy - ring); y <= std::min(height - 1, cy + ring); ++y)
      for (int x = std::max(0, cx - ring); x <= std::min(width - 1, cx + ring); ++x) {
        if (std::max(std::abs(x - cx), std::abs(y - cy)) != ring) continue;
        const int cell = y * width + x;
        const float d = glm::distance(CentreOf(cell), p);
        if (!Passable(cell) || d >= bestDistance) continue;
        bestDistance = d;
        best = cell;
      }
    if (best >= 0) return best;
  }
  return -1;
}

// A* over the open cells, eight ways, never cutting the corner of a closed cell.
bool WalkRoute::Search(int start, int end) {
  const size_t n = grid.size();
  if (cost.size() != n) {
    cost.assign(n, 0.0f);
    previous.assign(n, -1);
    seen.assign(n, 0);
    searchNumber = 0;
  }
  ++searchNumber;
  const int ex = end % width, ey = end / width;
  auto estimate = [&](int cell) {
    const float dx = static_cast<float>(std::abs(cell % width - ex)), dy = static_cast<float>(std::abs(cell / width - ey));
    return std::max(dx, dy) + 0.41421356f * std::min(dx, dy);
  };
  using Entry = std::pair<float, int>;
  const auto later = std::greater<Entry>();
  frontier.clear();
  cost[start] = 0.0f;
  previous[start] = -1;
  seen[start] = searchNumber;
  frontier.push_back({estimate(start), start});
  while (!frontier.empty()) {
    std::pop_heap(frontier.begin(), frontier.end(), later);
    const auto [f, at] = frontier.back();
    frontier.pop_back();
    if (at == end) break;
    if (f > cost[at] + estimate(at) + 1e-3f) continue;  // reached more cheaply since
    const int x = at % width, y = at / width;
    for (const Step& s : steps) {
      const int nx = x + s.dx, ny = y + s.dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      const int next = ny * width + nx;
      if (!Passable(next) || (s.dx && s.dy && (!Passable(y * width + nx) || !Passable(ny * width + x)))) continue;
      const float c = cost[at] + s.length;
      if (seen[next] == searchNumber && c >= cost[next]) continue;
      seen[next] = searchNumber;
      cost[next] = c;
      previous[next] = at;
      frontier.push_back({c + estimate(next), next});
      std::push_heap(frontier.begin(), frontier.end(), later);
    }
  }
  if (seen[end] != searchNumber) return false;
  path.clear();
  for (int c = end; c >= 0; c = previous[c]) path.push_back(c);
  std::reverse(path.begin(), path.end());
  return true;
}

// The cells where the way turns, then from each corner the farthest of them in sight.
void WalkRoute::PullTight(const glm::vec2& from, const glm::vec2& last) {
  std::vector<glm::vec2> points{from};
  for (size_t i = 1; i + 1 < path.size(); ++i)
    if (path[i] - path[i - 1] != path[i + 1] - path[i]) points.push_back(CentreOf(path[i]));
  points.push_back(last);
  corners.clear();
  for (size_t anchor = 0; anchor + 1 < points.size();) {
    size_t reach = anchor + 1;
    for (size_t j = points.size() - 1; j > anchor + 1; --j)
      if (Visible(points[anchor], points[j])) {
        reach = j;
        break;
      }
    corners.push_back(points[reach]);
    anchor = reach;
  }
  nextCorner = 0;
}
