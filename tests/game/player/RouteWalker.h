/*
 * Drives a point over flat ground in steps: WalkTo asks the route for the next point, Limit cuts
 * the step to what the ground allows, and the result goes into the trail, distance and flags.
 * Those records are not cleared between walks, so a second WalkTo on the same walker adds to them.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "game/player/WalkRoute.h"

// Walks a route in small steps over a ground given as rects, sliding along edges as the
// game's walk limit does, and notes where it went.
struct RouteWalker {
  WalkRoute::Ground ground;
  glm::vec2 at;
  WalkRoute route;
  float walked = 0.0f;
  bool enteredHole = false;
  bool enteredAvoided = false;
  std::vector<glm::vec2> trail;
  std::function<void(WalkRoute::Ground&, int step)> change;  // the ground as it changes while walked

  RouteWalker(WalkRoute::Ground g, const glm::vec2& start) : ground(std::move(g)), at(start) {}

  static bool OnAny(const std::vector<WalkRoute::Rect>& rects, const glm::vec2& p) {
    return std::any_of(rects.begin(), rects.end(), [&](const WalkRoute::Rect& r) { return r.Contains(p); });
  }
  // Without areas the whole plane is ground, and a hole wins over an area that covers the same
  // point.
  bool Free(const glm::vec2& p) const { return (ground.areas.empty() || OnAny(ground.areas, p)) && !OnAny(ground.holes, p); }
  bool StraightReaches(const glm::vec2& to) const {
    for (int i = 1; i <= 200; ++i)
      if (!Free(at + (to - at) * (static_cast<float>(i) / 200.0f))) return false;
    return true;
  }
  glm::vec2 Limit(const glm::vec2& to) const {
    if (Free(to)) return to;
    // Sliding tries x before y: at the east edge x = 10, a step from (9.9, 5) to (10.2, 5.2) ends
    // at (9.9, 5.2).
    if (Free({to.x, at.y})) return {to.x, at.y};
    if (Free({at.x, to.y})) return {at.x, to.y};
    return at;
  }
  bool WalkTo(const glm::vec2& goal, int steps = 2000, float stride = 0.2f) {
    for (int i = 0; i < steps; ++i) {
      if (glm::distance(at, goal) < 0.3f) return true;
      if (change) change(ground, i);
      const glm::vec2 next = route.Next(ground, at, goal);
      const glm::vec2 way = next - at;
      // A zero-length way cannot be normalised below, so the turn passes without a move but still
      // uses up a step.
      if (glm::length(way) < 1e-4f) continue;
      const glm::vec2 reached = Limit(at + way / glm::length(way) * std::min(stride, glm::length(way)));
      walked += glm::distance(at, reached);
      at = reached;
      trail.push_back(at);
      enteredHole = enteredHole || OnAny(ground.holes, at);
      enteredAvoided = enteredAvoided || OnAny(ground.avoid, at);
    }
    return glm::distance(at, goal) < 0.3f;
  }
};
