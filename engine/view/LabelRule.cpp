/*
 * Place takes one label through three steps: KeepOnScreen shrinks and clamps it inside the
 * margins, SlideClear pushes it off the kept-out rectangles, and the distance moved becomes its
 * alpha. Clear is the test both for ending the slide and for ranking its moves. Nothing is
 * remembered between calls, so the caller has to pass in the labels it placed earlier.
 */
#include "engine/view/LabelRule.h"

#include <algorithm>
#include <cmath>

bool PixelRect::Overlaps(const PixelRect& o) const {
  return min.x < o.Max().x && o.min.x < Max().x && min.y < o.Max().y && o.min.y < Max().y;
}

bool PixelRect::Inside(glm::vec2 screen) const {
  return min.x >= 0.0f && min.y >= 0.0f && Max().x <= screen.x && Max().y <= screen.y;
}

namespace {

PixelRect Grown(const PixelRect& r, float by) { return {r.min - by, r.size + 2.0f * by}; }

}  // namespace

PixelRect LabelRule::KeepOnScreen(PixelRect r, glm::vec2 screen) const {
  const glm::vec2 room = screen - 2.0f * margin;
  // The floor of 1e-3 avoids dividing by a zero size. With a margin of 6 a 540 pixel wide screen
  // has room for 528, so a label 1056 wide is halved, height included.
  const float shrink = std::min({1.0f, room.x / std::max(r.size.x, 1e-3f), room.y / std::max(r.size.y, 1e-3f)});
  if (shrink < 1.0f) {
    const glm::vec2 centre = r.Center();
    r.size *= shrink;
    r.min = centre - r.size * 0.5f;
  }
  r.min = glm::clamp(r.min, glm::vec2(margin), glm::max(glm::vec2(margin), screen - margin - r.size));
  return r;
}

bool LabelRule::Clear(const PixelRect& r, glm::vec2 screen, const std::vector<PixelRect>& keepOut) const {
  // The 0.01 slack, here and for the gap, absorbs float rounding: a label clamped exactly to the
  // margin or slid exactly the gap away must count as clear.
  if (r.min.x < margin - 0.01f || r.min.y < margin - 0.01f || r.Max().x > screen.x - margin + 0.01f ||
      r.Max().y > screen.y - margin + 0.01f)
    return false;
  for (const PixelRect& k : keepOut)
    if (r.Overlaps(Grown(k, gap - 0.01f))) return false;
  return true;
}

// Each round moves the label off the first rectangle it lies on, the shortest of the four
// ways that stays on the screen, preferring a way that leaves it clear of all of them.
std::optional<PixelRect> LabelRule::SlideClear(PixelRect r, glm::vec2 screen, const std::vector<PixelRect>& keepOut) const {
  // A move can land on another rectangle, and two of them can push the label back and forth, so
  // the rounds are bounded.
  for (int round = 0; round < 6; ++round) {
    if (Clear(r, screen, keepOut)) return r;
    const PixelRect* on = nullptr;
    for (const PixelRect& k : keepOut)
      if (r.Overlaps(Grown(k, gap - 0.01f))) {
        on = &k;
        break;
      }
    if (!on) return std::nullopt;  // off the screen with no way back: cannot happen after KeepOnScreen
    const PixelRect k = Grown(*on, gap);
    const PixelRect ways[4] = {{{r.min.x, k.Max().y}, r.size},
                               {{r.min.x, k.min.y - r.size.y}, r.size},
                               {{k.min.x - r.size.x, r.min.y}, r.size},
                               {{k.Max().x, r.min.y}, r.size}};
    const PixelRect* best = nullptr;
    bool bestClear = false;
    float bestDistance = 0.0f;
    for (const PixelRect& way : ways) {
      if (!Clear(way, screen, {})) continue;  // off the screen
      const bool clear = Clear(way, screen, keepOut);
      const float distance = glm::length(way.min - r.min);
      // A clear way beats a shorter one that still overlaps something; on a tie the earlier entry
      // stays, so up wins over down.
      if (!best || (clear && !bestClear) || (clear == bestClear && distance < bestDistance)) {
        best = &way;
        bestClear = clear;
        bestDistance = distance;
      }
    }
    if (!best) return std::nullopt;
    r = *best;
  }
  // The last round's move has not been tested yet.
  if (Clear(r, screen, keepOut)) return r;
  return std::nullopt;
}

std::optional<LabelRule::Placed> LabelRule::Place(PixelRect wanted, glm::vec2 anchor, glm::vec2 screen,
                                                  const std::vector<PixelRect>& keepOut) const {
  if (wanted.size.y <= 0.0f || screen.x <= 2.0f * margin || screen.y <= 2.0f * margin) return std::nullopt;
  // How far the point is off the screen counts as slide already.
  const glm::vec2 outside = glm::max(glm::max(-anchor, anchor - screen), glm::vec2(0.0f));
  const PixelRect onScreen = KeepOnScreen(wanted, screen);
  const std::optional<PixelRect> clear = SlideClear(onScreen, screen, keepOut);
  if (!clear) return std::nullopt;
  // Measured between centres, so shrinking in place costs no fading.
  const float slide = glm::length(clear->Center() - wanted.Center()) + glm::length(outside);
  const float height = clear->size.y;
  // With the defaults, a label 20 pixels high that slid 55 moved 2.75 heights and gets 1 - 1.25 /
  // 2.5 = 0.5.
  const float alpha = std::clamp(1.0f - (slide / height - fadeFrom) / (fadeTo - fadeFrom), 0.0f, 1.0f);
  if (alpha <= 0.02f) return std::nullopt;
  return Placed{*clear, alpha};
}
