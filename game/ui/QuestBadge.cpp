/*
 * Keeps a badge with a picture and an optional price beside the quest pointer's arrow. Set stores
 * the goal and sizes the badge; LateUpdate then shows or hides it and, while it is shown, places
 * and colours it anew each frame to follow the arrow's position and alpha. An empty picture hides
 * the badge.
 */
#include "game/ui/QuestBadge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/ui/WindowQuestPointer.h"

PEL_REGISTER_COMPONENT(QuestBadge);

void QuestBadge::Set(const std::string& _picture, const std::string& _price, bool _affordable) {
  shownPicture = _picture;
  shownPrice = _price;
  affordable = _affordable;
  if (picture) picture->sprite = _picture;
  if (badge) {
    // The scene's size is taken before the first resize, so a shrunken badge can grow back: 200 by
    // 80 becomes 80 by 80 without a price and 200 by 80 again with one.
    if (wideSize == glm::vec2(0.0f)) wideSize = badge->sizeDelta;
    badge->sizeDelta = _price.empty() ? glm::vec2(wideSize.y) : wideSize;
  }
  if (priceTxt) {
    priceTxt->text = _price;
    priceTxt->node->SetActive(!_price.empty());
  }
}

// After the pointer's own update: the arrow has its place for this frame.
void QuestBadge::LateUpdate() {
  if (!badge || !pointer || !pointer->pointerRectTransform || !pointer->pointerRectTransformChild) return;
  const bool shown = pointer->pointerRectTransform->node->IsActiveInHierarchy() && !shownPicture.empty();
  badge->node->SetActive(shown);
  if (!shown) return;
  Place();
  const float full = pointer->onColor.a;
  const float now = pointer->pointerImage ? pointer->pointerImage->color.a : full;
  // An arrow at alpha 0.4 of a full 0.8 halves the badge's alpha; a full alpha of 0 skips the
  // division.
  Fade(full > 0.0f ? std::clamp(now / full, 0.0f, 1.0f) : 1.0f);
}

// Beside the arrow on the side of the screen's middle, far enough that the two do not
// overlap, and inside the screen.
void QuestBadge::Place() {
  const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  UIRect& arrowRect = *pointer->pointerRectTransformChild;
  const LocalRect arrow = arrowRect.ScreenBounds();
  const LocalRect own = badge->ScreenBounds();
  const glm::vec2 at = arrow.Center();
  glm::vec2 dir = 0.5f * screen - at;
  const float length = glm::length(dir);
  dir = length > 0.0f ? dir / length : glm::vec2(0.0f, -1.0f);
  const glm::vec2 half = 0.5f * own.size;
  // Half the badge's extent along `dir` plus half the arrow's longer side: a 100 by 60 badge
  // directly sideways of a 40 by 40 arrow gives 50 + 0 + 20 = 70.
  const float reach = std::abs(dir.x) * half.x + std::abs(dir.y) * half.y + 0.5f * std::max(arrow.size.x, arrow.size.y);
  glm::vec2 centre = at + dir * reach;
  // The inner max keeps the upper bound from falling below the lower one when the badge is larger
  // than the screen.
  centre = glm::clamp(centre, half, glm::max(half, screen - half));
  // The node's position need not be the centre of its bounds, so the offset between them is taken
  // off.
  const glm::vec3 pivotShift(own.Center() - glm::vec2(badge->node->Position()), 0.0f);
  badge->node->SetPosition(glm::vec3(centre, 0.0f) - pivotShift);
}

void QuestBadge::Fade(float share) {
  auto faded = [share](glm::vec4 c) { return glm::vec4(glm::vec3(c), c.a * share); };
  if (back) back->color = faded(shownPrice.empty() ? plainColor : affordable ? affordColor : shortColor);
  if (picture) picture->color = faded(glm::vec4(1.0f));
  if (priceTxt) priceTxt->color = faded(textColor);
}

void QuestBadge::Reflect(FieldVisitor& v) {
  v.Field("pointer", pointer);
  v.Field("badge", badge);
  v.Field("back", back);
  v.Field("picture", picture);
  v.Field("priceTxt", priceTxt);
  v.Field("affordColor", affordColor);
  v.Field("shortColor", shortColor);
  v.Field("plainColor", plainColor);
  v.Field("textColor", textColor);
}
