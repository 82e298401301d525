// The autopilot's way over the walk areas: straight where it can, round the corner of a
// hole (something solid) that stands in the way, else from overlap to overlap (a bridge's
// deck joins two areas) along the fewest areas.
#include <cmath>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "game/player/Autopilot.h"
#include "game/player/WalkArea.h"
#include "game/state/FarmIndex.h"

namespace {

constexpr float sampleStep = 0.5f;  // how finely a straight way is checked

constexpr float cornerClearance = 0.6f;  // how far past a hole's corner the way goes

struct Rect {
  glm::vec2 min, max;
  bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Valid() const { return min.x <= max.x && min.y <= max.y; }
};

Rect Bounds(const WalkArea& area) {
  const WalkArea::Footprint f = area.Bounds();
  return {f.min, f.max};
}

struct Ground {
  std::vector<Rect> areas, holes;
};

Rect Overlap(const Rect& a, const Rect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

bool OnAny(const std::vector<Rect>& rects, const glm::vec2& p) {
  for (const Rect& r : rects)
    if (r.Contains(p)) return true;
  return false;
}

bool Free(const Ground& g, const glm::vec2& p) { return (g.areas.empty() || OnAny(g.areas, p)) && !OnAny(g.holes, p); }

// The first sample of the straight way that cannot be walked; none when all can. The start
// itself is not judged: the walker stands there already.
std::optional<glm::vec2> Blocked(const Ground& g, const glm::vec2& from, const glm::vec2& to) {
  const float length = glm::length(to - from);
  const int steps = static_cast<int>(length / sampleStep) + 1;
  for (int i = 1; i <= steps; ++i) {
    const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    if (!Free(g, p)) return p;
  }
  return std::nullopt;
}

// Past the corner of the hole at `blocked` that makes the shortest way and can be walked to
// straight; nothing when `blocked` lies in no hole or no corner will do.
std::optional<glm::vec2> RoundHole(const Ground& g, const glm::vec2& from, const glm::vec2& to, const glm::vec2& blocked) {
  std::optional<glm::vec2> best;
  float shortest = INFINITY;
  for (const Rect& h : g.holes) {
    if (!h.Contains(blocked)) continue;
    const Rect r{h.min - glm::vec2(cornerClearance), h.max + glm::vec2(cornerClearance)};
    for (const glm::vec2& c : {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
      const float way = glm::length(c - from) + glm::length(to - c);
      if (glm::length(c - from) < sampleStep) continue;  // standing at it: the next corner
      if (way >= shortest || !Free(g, c) || Blocked(g, from, c)) continue;
      shortest = way;
      best = c;
    }
  }
  return best;
}

// The area to step onto first on the fewest areas' way from `from` to `to`, and the area it
// is stepped onto from; nothing when `from` is on the goal's area or no way leads there.
std::optional<std::pair<size_t, size_t>> FirstStep(const std::vector<Rect>& rects, const glm::vec2& from,
                                                   const glm::vec2& to) {
  constexpr size_t unseen = SIZE_MAX, start = SIZE_MAX - 1;
  std::vector<size_t> previous(rects.size(), unseen);
  std::deque<size_t> open;
  for (size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(from)) {
      previous[i] = start;
      open.push_back(i);
    }
  while (!open.empty()) {
    const size_t at = open.front();
    open.pop_front();
    if (rects[at].Contains(to)) {
      if (previous[at] == start) return std::nullopt;
      size_t step = at;
      while (previous[previous[step]] != start) step = previous[step];
      return std::pair{previous[step], step};
    }
    for (size_t next = 0; next < rects.size(); ++next)
      if (previous[next] == unseen && Overlap(rects[at], rects[next]).Valid()) {
        previous[next] = at;
        open.push_back(next);
      }
  }
  return std::nullopt;
}

}  // namespace

glm::vec3 Autopilot::Waypoint(const FarmIndex& seen, const glm::vec3& from, const glm::vec3& to) {
  Ground g;
  for (const WalkArea* area : seen.All<WalkArea>()) (area->hole ? g.holes : g.areas).push_back(Bounds(*area));
  const std::vector<Rect>& rects = g.areas;
  const glm::vec2 a(from.x, from.z), b(to.x, to.z);
  const std::optional<glm::vec2> blocked = Blocked(g, a, b);
  if (!blocked) return to;
  if (const auto corner = RoundHole(g, a, b, *blocked)) return glm::vec3(corner->x, from.y, corner->y);
  if (rects.empty()) return to;
  const auto step = FirstStep(rects, a, b);
  if (!step) return to;  // walking straight slides along the edge, as a person would
  const Rect joint = Overlap(rects[step->first], rects[step->second]);
  const glm::vec2 middle = 0.5f * (joint.min + joint.max);
  return glm::vec3(middle.x, from.y, middle.y);
}
