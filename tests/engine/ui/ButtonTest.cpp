/*
 * Sends pointer events through the engine to a button on a canvas and checks which bound
 * operations ran, by the lines they append to one shared list. Bind fills the button's parallel
 * lists of targets, method names and arguments; Press and Release queue an event and run a frame,
 * and a click needs both over the same button. On a click the names are looked up among the
 * operations that the target's components offer through ReflectMethods, and the text argument is
 * converted to the parameter's type. The probe list is static, so SetUp empties it before each
 * test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/input/Input.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

// Operations reachable by name, writing what they were called with.
class ClickProbe : public Component {
  PEL_COMPONENT(ClickProbe, Component)
  static inline std::vector<std::string> calls;
  std::string label = "probe";

  void Open() { calls.push_back(label + ".Open"); }
  void Take(int count) { calls.push_back(label + ".Take " + std::to_string(count)); }
  void Say(const std::string& word) { calls.push_back(label + ".Say " + word); }
  // The strings given here are the names that bindings use.
  void ReflectMethods(MethodVisitor& v) override {
    v.Method("Open", this, &ClickProbe::Open);
    v.Method("Take", this, &ClickProbe::Take);
    v.Method("Say", this, &ClickProbe::Say);
  }
  void Reflect(FieldVisitor& v) override { v.Field("label", label); }
};
// The scene file test names this type in its JSON. OtherProbe is added from code alone and has no
// registration.
PEL_REGISTER_COMPONENT(ClickProbe);

// A second type offering an operation of the same name.
class OtherProbe : public Component {
  PEL_COMPONENT(OtherProbe, Component)
  void Open() { ClickProbe::calls.push_back("other.Open"); }
  void ReflectMethods(MethodVisitor& v) override { v.Method("Open", this, &OtherProbe::Open); }
};

namespace {

constexpr float frame = 1.0f / 60.0f;

class ButtonClick : public UiFixture {
 protected:
  // The base SetUp comes first, since the canvas and the nodes are built on what it prepares.
  void SetUp() override {
    UiFixture::SetUp();
    ClickProbe::calls.clear();
    canvas = MakeCanvas("Canvas");
    target = engine.CreateNode("Target");
    target->AddComponent<ClickProbe>();
    image = MakeImage(canvas->node, "Button", {.size = {100, 100}});
    button = image->node->AddComponent<Button>();
  }

  // The three lists are matched by index, so each call adds one entry to each of them, even when
  // the operation takes no argument.
  void Bind(const std::string& method, const std::string& argument = "") {
    button->onClickTargets.emplace_back(target);
    button->onClickMethods.push_back(method);
    button->onClickArguments.push_back(argument);
  }

  // The event is just queued until a frame handles it, so a tap takes two frames.
  void Press(glm::vec2 at) {
    Input::PushPointer(PointerAction::down, at.x, at.y);
    engine.Frame(frame);
  }
  void Release(glm::vec2 at) {
    Input::PushPointer(PointerAction::up, at.x, at.y);
    engine.Frame(frame);
  }
  // The default point is the centre of the button, which covers 220..320 by 430..530.
  void Tap(glm::vec2 at = {270, 480}) {
    Press(at);
    Release(at);
  }

  Canvas* canvas = nullptr;
  Node* target = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
};

TEST_F(ButtonClick, BoundOperationsRunInOrderWithTheirArguments) {
  Bind("Open");
  Bind("Take", "5");
  Bind("Say", "getPower");
  int listened = 0;
  button->onClick.AddListener([&] {
    ++listened;
    ClickProbe::calls.push_back("listener");
  });
  Tap();
  // Bound operations come first, in the order they were bound, and listeners added in code after
  // them. "5" has become an int on its way to Take.
  EXPECT_EQ(ClickProbe::calls,
            (std::vector<std::string>{"probe.Open", "probe.Take 5", "probe.Say getPower", "listener"}));
  EXPECT_EQ(listened, 1);
}

TEST_F(ButtonClick, ATypeNamePicksTheComponentThatRunsTheOperation) {
  target->AddComponent<OtherProbe>();
  // Both components offer Open. The prefix selects OtherProbe; the bare name goes to ClickProbe,
  // which SetUp added first.
  Bind("OtherProbe.Open");
  Bind("Open");
  Tap();
  EXPECT_EQ(ClickProbe::calls, (std::vector<std::string>{"other.Open", "probe.Open"}));
}

TEST_F(ButtonClick, ClickNeedsTheReleaseOverTheSameButton) {
  Bind("Open");
  Press({270, 480});
  // (400, 800) is well outside the button, so the pointer has left it before the release.
  Input::PushPointer(PointerAction::move, 400, 800);
  engine.Frame(frame);
  Release({400, 800});
  EXPECT_TRUE(ClickProbe::calls.empty());
  // A press that starts elsewhere and ends on the button does not click either.
  Press({400, 800});
  Release({270, 480});
  EXPECT_TRUE(ClickProbe::calls.empty());
}

TEST_F(ButtonClick, ANotInteractableButtonRefusesTheClick) {
  Bind("Open");
  button->interactable = false;
  Tap();
  // Click called from code obeys the same flag as the pointer and reports by its result whether
  // the click went through.
  EXPECT_FALSE(button->Click());
  EXPECT_TRUE(ClickProbe::calls.empty());
  button->interactable = true;
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(ClickProbe::calls, (std::vector<std::string>{"probe.Open"}));
}

TEST_F(ButtonClick, ButtonDisabledDuringThePressDoesNotClick) {
  Bind("Open");
  Press({270, 480});
  button->interactable = false;
  Release({270, 480});
  // Switched back on so that the second press is refused because of the inactive node and nothing
  // else.
  button->interactable = true;
  Press({270, 480});
  button->node->SetActive(false);
  Release({270, 480});
  EXPECT_TRUE(ClickProbe::calls.empty());
}

TEST_F(ButtonClick, ACoveringPanelTakesThePress) {
  Bind("Open");
  // Cover is a later sibling of the button, so it lies on top. It is not a descendant of the
  // button, so the press has no way up to it.
  MakeImage(canvas->node, "Cover", {.size = {300, 300}});
  Tap();
  EXPECT_TRUE(ClickProbe::calls.empty());
}

TEST_F(ButtonClick, AChildGraphicPassesThePressToItsButton) {
  Bind("Open");
  // Icon also lies on top, but as a child of the button, so the press it receives goes up to its
  // parent.
  MakeImage(image->node, "Icon", {.size = {40, 40}});
  Tap();
  EXPECT_EQ(ClickProbe::calls, (std::vector<std::string>{"probe.Open"}));
}

TEST_F(ButtonClick, TheTargetGraphicShowsThePressedAndDisabledTints) {
  // A colour other than white shows that the tints multiply the image's own colour instead of
  // replacing it.
  image->color = {1, 0.5f, 1, 1};
  EXPECT_EQ(image->DrawColor(), image->color * button->normalColor);
  Press({270, 480});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(image->DrawColor(), image->color * button->pressedColor);
  Release({270, 480});
  EXPECT_FALSE(button->IsPressed());
  button->interactable = false;
  EXPECT_EQ(image->DrawColor(), image->color * button->disabledColor);
  // A disabled component stops tinting altogether, even though interactable is still false.
  button->SetEnabled(false);
  EXPECT_EQ(image->DrawColor(), image->color);
}

TEST_F(ButtonClick, AMissingOperationIsLoggedWithTheButtonAndTheName) {
  LogCapture log;
  Bind("Close");
  Tap();
  EXPECT_TRUE(log.Contains("Button 'Canvas/Button': 'Target' has no operation 'Close'")) << testing::PrintToString(log.lines);
}

TEST_F(ButtonClick, AClonedButtonCallsItsOwnCloneAndNoCodeListeners) {
  Node* row = engine.CreateNode("Row", &engine.TemplateRoot());
  row->AddComponent<ClickProbe>()->label = "row";
  auto* rowRect = row->AddComponent<UIRect>();
  rowRect->sizeDelta = {100, 100};
  row->AddComponent<Image>();
  auto* rowButton = row->AddComponent<Button>();
  // The row targets itself. In the clone this reference must lead to the clone, or the call below
  // would be logged with the label "row".
  rowButton->onClickTargets.emplace_back(row);
  rowButton->onClickMethods.push_back("Take");
  rowButton->onClickArguments.push_back("2");
  rowButton->onClick.AddListener([] { ClickProbe::calls.push_back("template listener"); });

  // The first button sits in the same place, so it is switched off to leave the tap to the clone.
  image->node->SetActive(false);
  Node* clone = Instantiate(row, canvas->node);
  clone->GetComponent<ClickProbe>()->label = "clone";
  Tap();
  EXPECT_EQ(ClickProbe::calls, (std::vector<std::string>{"clone.Take 2"}));
}

TEST_F(ButtonClick, SceneFileBindingsReachTheNamedOperation) {
  // Anchors and pivot at the lower left corner put the 80 x 80 button at 0..80 on both axes, so
  // (40, 40) is its centre. The target is given by node name and the argument "7" as text.
  const auto scene = nlohmann::json::parse(R"({"nodes": [
    {"name": "Hud", "components": [{"type": "Canvas", "sortingOrder": 2}, {"type": "ClickProbe", "label": "hud"}],
     "children": [{"name": "Close", "components": [
       {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [80, 80]},
       {"type": "Image", "sprite": "close"},
       {"type": "Button", "onClickTargets": ["Hud"], "onClickMethods": ["ClickProbe.Take"],
        "onClickArguments": ["7"]}]}]}]})");
  ASSERT_EQ(SceneLoader::LoadJson(scene, "buttons.json"), std::nullopt);
  Tap({40, 40});
  EXPECT_EQ(ClickProbe::calls, (std::vector<std::string>{"hud.Take 7"}));
}

TEST_F(ButtonClick, BindingListsOfDifferentLengthsAreReported) {
  LogCapture log;
  const auto scene = nlohmann::json::parse(R"({"nodes": [
    {"name": "Hud", "components": [{"type": "Canvas"}], "children": [{"name": "Odd", "components": [
       {"type": "Button", "onClickTargets": ["Hud", "Hud"], "onClickMethods": ["Open"]}]}]}]})");
  // The mismatch is logged but does not fail the load, which still returns no error.
  ASSERT_EQ(SceneLoader::LoadJson(scene, "buttons.json"), std::nullopt);
  EXPECT_TRUE(log.Contains("Button 'Hud/Odd': 2 click targets, 1 methods")) << testing::PrintToString(log.lines);
}

}  // namespace
