// Rectangles, the draw order and the pointer hit test keep what they computed until something
// they depend on changes. Each case asks first (so everything is computed and kept), changes
// one thing, and asks again at once, with no frame in between: a stale answer fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIRaycaster.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

// A 100 x 100 box in the middle of a 540 x 960 screen (220..320, 430..530), inside a
// 200 x 200 panel, on the canvas "Hud"; an empty canvas "Popup" sorted over it, and a free
// node outside any canvas.
struct Scene {
  Canvas* hud = nullptr;
  Canvas* popup = nullptr;
  UIRect* panel = nullptr;
  Image* box = nullptr;
  UIRect* rect = nullptr;
  Node* outside = nullptr;
};

class UIFollows : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    s.hud = MakeCanvas("Hud", 0);
    s.popup = MakeCanvas("Popup", 5);
    s.panel = MakeRect(s.hud->node, "Panel", {.size = {200, 200}});
    s.box = MakeImage(s.panel->node, "Box", {.size = {100, 100}});
    s.rect = s.box->Rect();
    s.outside = engine.CreateNode("Outside");
  }

  // Every cache filled: the hit lists, the any-hit test, the rectangle and the draw order.
  void AskEverything() {
    ASSERT_TRUE(BoxHitAt({270, 480}));
    ASSERT_TRUE(UIRaycaster::IsOverUI({270, 480}));
    (void)s.rect->ScreenBounds();
    (void)UISystem::Get()->GraphicsInDrawOrder();
  }

  const UIRaycastHit* BoxHit(const glm::vec2& point) {
    hits = UIRaycaster::RaycastAll(point);
    for (const UIRaycastHit& hit : hits)
      if (hit.graphic == s.box) return &hit;
    return nullptr;
  }
  bool BoxHitAt(const glm::vec2& point) { return BoxHit(point) != nullptr; }

  Scene s;
  std::vector<UIRaycastHit> hits;
};

struct GeometryCase {
  const char* name;
  void (*change)(Scene&);
  glm::vec2 hitAt;   // the box is hit here after the change
  glm::vec2 missAt;  // and not here
};

class UIFollowsGeometry : public UIFollows, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(UIFollowsGeometry, TheRectangleAndItsHitsMoveAtOnce) {
  const GeometryCase& c = GetParam();
  AskEverything();
  c.change(s);
  EXPECT_TRUE(BoxHitAt(c.hitAt)) << "hit at (" << c.hitAt.x << ", " << c.hitAt.y << ")";
  EXPECT_TRUE(UIRaycaster::IsOverUI(c.hitAt));
  EXPECT_FALSE(BoxHitAt(c.missAt)) << "miss at (" << c.missAt.x << ", " << c.missAt.y << ")";
  const LocalRect bounds = s.rect->ScreenBounds();
  EXPECT_TRUE(bounds.min.x <= c.hitAt.x && c.hitAt.x < bounds.Max().x && bounds.min.y <= c.hitAt.y &&
              c.hitAt.y < bounds.Max().y);
}

const GeometryCase geometryCases[] = {
    {"NodeMoved", [](Scene& s) { s.box->node->SetPosition({100, 100, 0}); }, {100, 100}, {270, 480}},
    {"AnchoredPositionField", [](Scene& s) { s.rect->anchoredPosition = {-170, -380}; }, {100, 100}, {270, 480}},
    {"SetAnchoredPosition", [](Scene& s) { s.rect->SetAnchoredPosition({100, 0}); }, {400, 480}, {260, 480}},
    {"SizeDelta", [](Scene& s) { s.rect->sizeDelta = {300, 100}; }, {410, 480}, {270, 560}},
    {"Anchors", [](Scene& s) { s.rect->anchorMin = s.rect->anchorMax = {0, 0}; }, {180, 390}, {270, 480}},
    {"AnchorMinAlone", [](Scene& s) { s.rect->anchorMin = {0, 0}; }, {130, 340}, {330, 480}},
    {"AnchorMaxAlone", [](Scene& s) { s.rect->anchorMax = {1, 1}; }, {410, 620}, {210, 480}},
    {"Pivot", [](Scene& s) { s.rect->pivot = {0, 0}; }, {360, 570}, {230, 440}},
    {"NodeScaled", [](Scene& s) { s.box->node->SetLocalScale({2, 1, 1}); }, {360, 480}, {270, 540}},
    {"NodeTurned",
     [](Scene& s) {
       s.rect->sizeDelta = {200, 20};
       (void)s.rect->ScreenBounds();
       s.box->node->SetLocalEulerAngles({0, 0, 90});
     },
     {270, 570}, {360, 480}},
    {"ParentMoved", [](Scene& s) { s.panel->node->SetPosition({100, 100, 0}); }, {100, 100}, {270, 480}},
    {"ParentAnchoredPosition", [](Scene& s) { s.panel->anchoredPosition = {-170, -380}; }, {100, 100}, {270, 480}},
    {"ParentResizedUnderAStretchedChild",
     [](Scene& s) {
       s.rect->anchorMin = {0, 0};
       s.rect->anchorMax = {1, 1};
       s.rect->sizeDelta = {-100, -100};
       (void)s.rect->ScreenBounds();
       s.panel->sizeDelta = {400, 200};
     },
     {410, 480}, {270, 560}},
    {"ParentScaled", [](Scene& s) { s.panel->node->SetLocalScale({3, 3, 1}); }, {410, 480}, {270, 700}},
    {"ScreenResized",
     [](Scene&) {
       Screen::width = 1080;
       Screen::height = 1920;
     },
     {540, 960}, {270, 480}},
    {"CanvasScaleFactor", [](Scene& s) { s.hud->scaleFactor = 2.0f; }, {360, 480}, {270, 590}},
    {"CanvasMovedByHand", [](Scene& s) { s.hud->node->SetPosition({0, 0, 0}); }, {270, 480}, {10, 10}},
    {"CanvasScalerAdded",
     [](Scene& s) { s.hud->node->AddComponent<CanvasScaler>()->referenceResolution = {270, 480}; },
     {360, 480}, {270, 590}},
};

INSTANTIATE_TEST_SUITE_P(Changes, UIFollowsGeometry, ::testing::ValuesIn(geometryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFollows, ACanvasScalerFollowsItsSettingsAndTheScreen) {
  auto* scaler = s.hud->node->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {270, 480};
  AskEverything();
  EXPECT_TRUE(BoxHitAt({360, 480}));  // scale 2: 200 px wide
  scaler->referenceResolution = {540, 960};
  EXPECT_FALSE(BoxHitAt({360, 480}));
  Screen::width = 1080;
  Screen::height = 1920;
  EXPECT_TRUE(BoxHitAt({630, 960}));  // scale 2 again, around the new centre
  scaler->SetEnabled(false);
  s.hud->scaleFactor = 1.0f;
  EXPECT_FALSE(BoxHitAt({630, 960}));
  EXPECT_TRUE(BoxHitAt({580, 960}));
}

struct PresenceCase {
  const char* name;
  void (*change)(Scene&);
  bool hit;    // the box is still hit in the middle
  bool drawn;  // and drawn
};

class UIFollowsPresence : public UIFollows, public ::testing::WithParamInterface<PresenceCase> {};

TEST_P(UIFollowsPresence, TheHitTestSeesTheBoxComeAndGoAtOnce) {
  const PresenceCase& c = GetParam();
  AskEverything();
  c.change(s);
  if (!s.box) {  // freed with its canvas
    EXPECT_TRUE(UIRaycaster::RaycastAll({270, 480}).empty());
    return;
  }
  EXPECT_EQ(BoxHitAt({270, 480}), c.hit);
  EXPECT_EQ(UIRaycaster::IsOverUI({270, 480}), c.hit);
  const std::vector<Graphic*> drawn = UISystem::Get()->GraphicsInDrawOrder();
  EXPECT_EQ(std::find(drawn.begin(), drawn.end(), s.box) != drawn.end(), c.drawn);
}

const PresenceCase presenceCases[] = {
    {"NodeDeactivated", [](Scene& s) { s.box->node->SetActive(false); }, false, false},
    {"ParentDeactivated", [](Scene& s) { s.panel->node->SetActive(false); }, false, false},
    {"ImageDisabled", [](Scene& s) { s.box->SetEnabled(false); }, false, false},
    {"NoLongerATarget", [](Scene& s) { s.box->raycastTarget = false; }, false, true},
    {"CanvasDisabled", [](Scene& s) { s.hud->SetEnabled(false); }, false, false},
    {"CanvasStopsHitTests", [](Scene& s) { s.hud->hitTest = false; }, false, true},
    {"MovedOutOfTheCanvas", [](Scene& s) { s.panel->node->SetParent(s.outside, false); }, false, false},
    {"ParentMovedOutOfTheCanvas", [](Scene& s) { s.panel->node->SetParent(nullptr, true); }, false, false},
    {"CanvasUnderANodeSwitchedOff",
     [](Scene& s) {
       s.hud->node->SetParent(s.outside, true);
       s.outside->SetActive(false);
     },
     false, false},
    {"RectRemoved", [](Scene& s) { Destroy(s.rect); }, false, true},
    {"ParentRectFreed",  // the box keeps its place: a bare parent frames nothing
     [](Scene& s) {
       Destroy(s.panel);
       Engine::Current()->FlushDestroys();
     },
     true, true},
    {"CanvasFreed",
     [](Scene& s) {
       Destroy(s.hud->node);
       Engine::Current()->FlushDestroys();
       s.box = nullptr;
     },
     false, false},
    {"MovedIntoTheOtherCanvas", [](Scene& s) { s.panel->node->SetParent(s.popup->node, false); }, true, true},
    {"SwitchedOffAndOnAgain",
     [](Scene& s) {
       s.box->node->SetActive(false);
       (void)UIRaycaster::IsOverUI({270, 480});
       s.box->node->SetActive(true);
     },
     true, true},
};

INSTANTIATE_TEST_SUITE_P(Changes, UIFollowsPresence, ::testing::ValuesIn(presenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIFollows, ADestroyedBoxIsHitUntilTheEndOfTheFrameAndThenGone) {
  AskEverything();
  Destroy(s.box->node);
  EXPECT_TRUE(BoxHitAt({270, 480}));  // destruction is deferred
  engine.FlushDestroys();
  EXPECT_TRUE(UIRaycaster::RaycastAll({270, 480}).empty());
}

TEST_F(UIFollows, ANewElementIsHitAtOnceAndInItsPlaceInTheDrawOrder) {
  AskEverything();
  Image* cover = MakeImage(s.hud->node, "Cover", {.size = {50, 50}});
  EXPECT_EQ(UIRaycaster::RaycastAll({270, 480}).front().graphic, cover);
  Node* clone = Instantiate(s.box->node, s.panel->node);
  const std::vector<UIRaycastHit> after = UIRaycaster::RaycastAll({270, 480});
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[0].node, cover->node);  // Panel's subtree is drawn before Cover
  EXPECT_EQ(after[1].node, clone);
  EXPECT_EQ(after[2].node, s.box->node);
}

TEST_F(UIFollows, AnElementMovedInFromOutsideAnyCanvasIsHitAtOnce) {
  Image* stray = MakeImage(s.outside, "Stray", {.size = {50, 50}});
  stray->node->SetPosition({400, 800, 0});
  AskEverything();
  EXPECT_FALSE(UIRaycaster::IsOverUI({400, 800}));
  stray->node->SetParent(s.popup->node, true);
  EXPECT_TRUE(UIRaycaster::IsOverUI({400, 800}));
}

// While its node is a root canvas the rect covers the screen; nested again, its anchors rule.
TEST_F(UIFollows, ARectThatWasARootCanvasForAWhileLaysOutFromItsAnchorsAgain) {
  s.panel->node->AddComponent<Canvas>();
  AskEverything();
  ExpectVec2Near(s.panel->Size(), {200, 200});
  s.panel->node->SetParent(nullptr, true);
  ExpectVec2Near(s.panel->Size(), {540, 960});
  s.panel->node->SetParent(s.hud->node, true);
  ExpectVec2Near(s.panel->Size(), {200, 200});
  EXPECT_TRUE(BoxHitAt({270, 480}));
  EXPECT_FALSE(BoxHitAt({330, 480}));
}

// A rect put on a bare parent gives the stretched box a frame: no node moves, no graphic
// switches, only a component appears.
TEST_F(UIFollows, ARectAddedAboveFramesTheBoxAtOnce) {
  Node* holder = s.hud->node->CreateChild("Holder");
  UIRect* stretched = MakeRect(holder, "Stretched", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {100, 100}});
  Image* image = stretched->node->AddComponent<Image>();
  AskEverything();
  auto imageHit = [&](const glm::vec2& p) {
    for (const UIRaycastHit& hit : UIRaycaster::RaycastAll(p))
      if (hit.graphic == image) return true;
    return false;
  };
  ASSERT_FALSE(imageHit({270 + 120, 480}));
  holder->AddComponent<UIRect>()->sizeDelta = {200, 200};  // the box is now 300 wide
  EXPECT_TRUE(imageHit({270 + 120, 480}));
}

// A hit test refreshes every canvas that takes hit tests, with targets on it or not.
TEST_F(UIFollows, AHitTestPutsBackACanvasMovedByHandOrWithWhatHoldsIt) {
  Node* holder = engine.CreateNode("PopupHolder");
  s.popup->node->SetParent(holder, true);
  AskEverything();
  s.popup->node->SetPosition({10, 10, 0});
  (void)UIRaycaster::IsOverUI({270, 480});
  ExpectVec2Near(glm::vec2(s.popup->node->Position()), {270, 480});
  holder->SetPosition({-50, 70, 0});
  (void)UIRaycaster::IsOverUI({270, 480});
  ExpectVec2Near(glm::vec2(s.popup->node->Position()), {270, 480});
}

// A canvas inside another only frames its children: its scale factor sizes what it holds.
TEST_F(UIFollows, ANestedCanvasScaleResizesWhatItFramesAtOnce) {
  Node* nested = s.hud->node->CreateChild("Nested");
  auto* inner = nested->AddComponent<Canvas>();
  Image* fill = MakeImage(nested, "Fill", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  AskEverything();
  auto fillHit = [&](const glm::vec2& p) {
    for (const UIRaycastHit& hit : UIRaycaster::RaycastAll(p))
      if (hit.graphic == fill) return true;
    return false;
  };
  ASSERT_TRUE(fillHit({470, 480}));
  inner->scaleFactor = 2.0f;  // it frames half the screen now
  EXPECT_FALSE(fillHit({470, 480}));
  EXPECT_TRUE(fillHit({400, 480}));
}

TEST_F(UIFollows, TheDrawOrderFollowsReparentingSortingAndNesting) {
  Image* other = MakeImage(s.popup->node, "Other", {.size = {100, 100}});
  AskEverything();
  ASSERT_EQ(UIRaycaster::RaycastAll({270, 480}).front().graphic, other);

  s.popup->sortingOrder = -1;  // now behind the Hud
  EXPECT_EQ(UIRaycaster::RaycastAll({270, 480}).front().graphic, s.box);
  EXPECT_EQ(UISystem::Get()->Canvases().front(), s.popup);

  // Nested, the popup's elements are drawn and hit with the Hud, after its own elements.
  s.popup->node->SetParent(s.hud->node, true);
  const UIRaycastHit* box = BoxHit({270, 480});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(hits.front().graphic, other);
  EXPECT_EQ(hits.front().sortingOrder, 0);
  EXPECT_EQ(UISystem::Get()->Canvases().size(), 1u);

  // Moving the box last among the Hud's children puts it in front again.
  s.box->node->SetParent(s.hud->node, false);
  EXPECT_EQ(UIRaycaster::RaycastAll({270, 480}).front().graphic, s.box);

  // And taken out again, the popup is a root canvas of its own.
  s.popup->node->SetParent(nullptr, false);
  s.popup->sortingOrder = 9;
  EXPECT_EQ(UIRaycaster::RaycastAll({270, 480}).front().graphic, other);
  EXPECT_EQ(UIRaycaster::RaycastAll({270, 480}).front().sortingOrder, 9);
}

TEST_F(UIFollows, ARectMovedByHandKeepsItsAnchoredPositionInStepWithTheNode) {
  AskEverything();
  s.box->node->SetPosition({280, 500, 0});
  ExpectVec2Near(s.rect->AnchoredPosition(), {10, 20});
  ExpectVec2Near(s.rect->AnchoredPosition(), {10, 20});
  s.panel->sizeDelta = {400, 400};  // centre anchors: the box keeps its offset
  ExpectVec2Near(s.rect->ScreenBounds().Center(), {280, 500});
  s.rect->anchoredPosition = {0, 0};
  ExpectVec2Near(s.rect->ScreenBounds().Center(), {270, 480});
  ExpectVec2Near(glm::vec2(s.box->node->Position()), {270, 480});
}

}  // namespace
