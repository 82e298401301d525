/*
 * Builds small canvases on a 540 x 960 screen and checks which elements the UI raycaster reports
 * at chosen pixels, and in what order. The cases place elements by offset from the screen centre
 * (270, 480) or by corner anchors, then compare the names hit, so an element's name is its
 * identity here. They cover draw order, switched-off elements, edges, rotation, the minimum touch
 * size of buttons and the pointer query, which needs pushed input and a frame before it is asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHitTargets.h"
#include "engine/ui/UIRaycaster.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using UIRaycast = UiFixture;

// Keeps the order of RaycastAll, so comparing the whole list checks front-to-back order as well as
// membership.
std::vector<std::string> HitNames(const glm::vec2& point) {
  std::vector<std::string> names;
  for (const UIRaycastHit& hit : UIRaycaster::RaycastAll(point)) names.push_back(hit.node->name);
  return names;
}

TEST_F(UIRaycast, ListsEveryTargetUnderThePointFrontMostFirst) {
  Canvas* hud = MakeCanvas("Hud", 0);
  Image* panel = MakeImage(hud->node, "Panel", {.size = {400, 400}});
  Image* button = MakeImage(panel->node, "Button", {.size = {200, 100}});
  MakeRect(button->node, "Label", {.size = {180, 80}})->node->AddComponent<Text>()->text = "Buy";
  // Its centre is (420, 630): inside Panel, which spans 70..470 by 280..680, but clear of Button,
  // which ends at (370, 530). As a later sibling of Panel it is listed before it.
  MakeImage(hud->node, "Aside", {.size = {50, 50}, .position = {150, 150}});  // elsewhere
  Canvas* popup = MakeCanvas("Popup", 5);
  // Stretched anchors with a zero size fill the whole canvas, so Overlay must lead both lists
  // below.
  MakeImage(popup->node, "Overlay", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  // Made last but sorted first: the lower sorting order draws behind.
  Canvas* back = MakeCanvas("Back", -1);
  MakeImage(back->node, "Backdrop", {.size = {540, 960}});

  EXPECT_EQ(HitNames({270, 480}), (std::vector<std::string>{"Overlay", "Label", "Button", "Panel", "Backdrop"}));
  EXPECT_EQ(HitNames({270 + 150, 480 + 150}), (std::vector<std::string>{"Overlay", "Aside", "Panel", "Backdrop"}));
}

TEST_F(UIRaycast, SkipsInactiveDisabledAndNonTargetElements) {
  Canvas* hud = MakeCanvas("Hud");
  MakeImage(hud->node, "Hit", {.size = {100, 100}});
  MakeImage(hud->node, "InactiveNode", {.size = {100, 100}})->node->SetActive(false);
  MakeImage(hud->node, "DisabledImage", {.size = {100, 100}})->SetEnabled(false);
  MakeImage(hud->node, "NotATarget", {.size = {100, 100}})->raycastTarget = false;
  Image* hiddenParent = MakeImage(hud->node, "HiddenParent", {.size = {10, 10}, .position = {200, 0}});
  // The offset of -200 undoes the parent's +200 and puts this box on the tested centre, so only
  // the inactive parent can keep it out of the result.
  MakeImage(hiddenParent->node, "UnderHidden", {.size = {100, 100}, .position = {-200, 0}});
  hiddenParent->node->SetActive(false);
  Canvas* noHits = MakeCanvas("NoHits", 3);
  MakeImage(noHits->node, "OnCanvasWithoutHitTest", {.size = {100, 100}});
  noHits->hitTest = false;
  Canvas* off = MakeCanvas("Off", 4);
  MakeImage(off->node, "OnDisabledCanvas", {.size = {100, 100}});
  off->SetEnabled(false);
  // A zero scale leaves no area to hit, and a transform that has no inverse to bring the point
  // into local space.
  MakeImage(hud->node, "Shrunk", {.size = {100, 100}})->node->SetLocalScale(glm::vec3(0.0f));

  EXPECT_EQ(HitNames({270, 480}), (std::vector<std::string>{"Hit"}));
}

struct PointCase {
  glm::vec2 point;
  bool hit;
};

// A 100 x 50 box under a canvas of scale 2, anchored to the bottom-left corner with its
// pivot on its top-right corner at (60, 120) canvas units: pixels (20..220, 140..240).
TEST_F(UIRaycast, EdgesFollowAnchorsPivotAndCanvasScale) {
  Canvas* hud = MakeCanvas("Hud", 0, 2.0f);
  // With scale 2 the pivot corner lands at (220, 240) pixels and the box is 200 x 100 pixels, so
  // its lower left corner is (20, 140).
  MakeImage(hud->node, "Box", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {1, 1}, .size = {100, 50},
                               .position = {110, 120}});
  // The lower and left edges belong to the box and the upper and right ones do not: x = 20 would
  // hit while x = 220 misses, so boxes side by side never share a pixel.
  const PointCase cases[] = {
      {{20, 140}, true},    {{219.9f, 239.9f}, true}, {{120, 190}, true},
      {{19.9f, 190}, false}, {{220, 190}, false},    {{120, 139.9f}, false}, {{120, 240}, false},
  };
  for (const PointCase& c : cases)
    EXPECT_EQ(!HitNames(c.point).empty(), c.hit) << "at (" << c.point.x << ", " << c.point.y << ")";
}

TEST_F(UIRaycast, RotatedElementsAreHitOnlyInsideTheirTurnedShape) {
  Canvas* hud = MakeCanvas("Hud");
  Image* arrow = MakeImage(hud->node, "Arrow", {.size = {100, 100}});
  arrow->node->SetLocalEulerAngles({0, 0, 45});
  // Turned by 45 degrees, the square is a diamond reaching 50 * 1.414 = 70.7 from its centre along
  // each axis. A point is inside while |x| + |y| stays below that: 48 + 48 = 96 is out, 68 + 0 is
  // in.
  EXPECT_TRUE(HitNames({270 + 48, 480 + 48}).empty());   // a corner of the unturned square
  EXPECT_FALSE(HitNames({270 + 68, 480}).empty());       // beyond the unturned edge, inside the diamond
}

// A touch platform asks for buttons a finger can hit: a 40 x 20 button is hit across 60 x 60,
// an image that is no button only where it is drawn, and a large button only where it is drawn.
TEST_F(UIRaycast, SmallButtonsAreHitAcrossTheMinimumTouchSize) {
  Canvas* hud = MakeCanvas("Hud");
  Image* small = MakeImage(hud->node, "Small", {.size = {40, 20}, .position = {-150, 0}});
  small->node->AddComponent<Button>();
  MakeImage(hud->node, "Picture", {.size = {40, 20}, .position = {0, 0}});
  MakeImage(hud->node, "Large", {.size = {100, 100}, .position = {150, 0}})->node->AddComponent<Button>();
  // Small is centred on (120, 480), so its enlarged area is 90..150 by 450..510: (149, 509) hits,
  // x = 89 and y = 449 miss. The Picture point (295, 495) would hit if plain images were enlarged
  // too.
  const PointCase cases[] = {
      {{270 - 150 + 29, 480 + 29}, true},  {{270 - 150 - 31, 480}, false}, {{270 - 150, 480 - 31}, false},
      {{270 + 25, 480 + 15}, false},       {{270 + 150 + 51, 480}, false},
  };
  UIHitTargets::minimumButtonPixels = 60.0f;
  for (const PointCase& c : cases)
    EXPECT_EQ(!HitNames(c.point).empty(), c.hit) << "at (" << c.point.x << ", " << c.point.y << ")";
  // The setting outlives this scene, so it goes back to 0; the point that hit a moment ago must
  // then miss.
  UIHitTargets::minimumButtonPixels = 0.0f;
  EXPECT_TRUE(HitNames({270 - 150 + 29, 480 + 29}).empty());
}

TEST_F(UIRaycast, PointerOverUiUsesThePointerPosition) {
  Canvas* hud = MakeCanvas("Hud");
  MakeImage(hud->node, "Button", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {100, 100}});
  Input::PushPointer(PointerAction::move, 50, 50);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(UIRaycaster::IsPointerOverUI());
  Input::PushPointer(PointerAction::move, 300, 50);
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(UIRaycaster::IsPointerOverUI());
}

}  // namespace
