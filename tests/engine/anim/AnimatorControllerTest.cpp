/*
 * Checks animator controllers from their JSON text to a playing animator. The first two tests call
 * `AnimatorController::FromJson` directly, once with a valid text whose parsed parts are compared
 * and then with broken ones whose messages are. The last writes a controller file, loads a scene
 * that names it and runs one frame, reading the events from `AnimEventProbe`. That test touches
 * two static values, the content path and the probe's log, and has to leave the path as it was.
 */
#include <unistd.h>

#include <string>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/scenefile/SceneLoader.h"
#include "tests/engine/anim/AnimEventProbe.h"
#include "tests/support/TestFiles.h"

using nlohmann::json;

namespace {

TEST(AnimatorController, ReadsClipsEventsTracksLayersAndBlends) {
  std::string error;
  auto c = AnimatorController::FromJson(json::parse(R"({
    "parameters": {"Speed": 0.5},
    "clips": {"Idle": {"length": 2, "loop": true},
              "Hit": {"length": 0.4, "events": [{"time": 0.3, "name": "B"}, {"time": 0.1, "name": "A", "arg": 2}],
                      "tracks": [{"path": "Arm", "property": "scale",
                                  "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.4, "value": [2, 2, 2]}]}]}},
    "layers": [{"name": "Base", "default": "Move", "states": [
                 {"name": "Punch", "clip": "Hit", "speed": 2},
                 {"name": "Move", "blend": {"parameter": "Speed", "motions": [{"clip": "Idle", "threshold": 0},
                                                                              {"clip": "Hit", "threshold": 1}]}}]}]
  })"), "test", error);
  // Must stop the test on failure, because the lines below go through the pointer.
  ASSERT_TRUE(c) << error;
  ASSERT_EQ(c->clips.size(), 2u);
  const AnimationClip& hit = c->clips[static_cast<size_t>(c->FindClip("Hit"))];
  ASSERT_EQ(hit.events.size(), 2u);
  EXPECT_EQ(hit.events[0].name, "A") << "events are sorted by time";
  // The number 2 in the JSON reaches the event as text.
  EXPECT_EQ(hit.events[0].argument, "2");
  // 0.1 is a quarter of the way from the key at 0 to the one at 0.4, so the scale is a quarter of
  // the way from 1 to 2.
  EXPECT_FLOAT_EQ(hit.tracks[0].Sample(0.1f).x, 1.25f);
  EXPECT_FLOAT_EQ(hit.tracks[0].Sample(9.0f).x, 2.0f) << "the last key holds after it";
  const AnimatorLayer& base = c->layers[0];
  // The default is given by name but kept as an index, here that of the second state.
  EXPECT_EQ(base.states[static_cast<size_t>(base.defaultState)].name, "Move");
  EXPECT_EQ(base.states[0].speed, 2.0f);
  EXPECT_EQ(base.states[1].blendParameter, "Speed");
  EXPECT_EQ(c->parameters, (std::vector<std::pair<std::string, float>>{{"Speed", 0.5f}}));
}

TEST(AnimatorController, ABrokenControllerIsRefusedWithWhereAndWhat) {
  // A valid clip for the cases whose fault lies in the layers, so that the clips are not what gets
  // refused.
  const std::string clipOk = R"("clips": {"C": {"length": 1}})";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {R"({"clips": {}})", "test: missing 'layers'"},
      {"{" + clipOk + R"(, "layers": [{"states": [{"name": "S", "clip": "D"}]}]})",
       "test: layer 0, state 'S': unknown clip 'D'"},
      {R"({"clips": {"C": {"length": 0}}, "layers": []})", "test: clip 'C': 'length' must be above 0"},
      {R"({"clips": {"C": {"length": 1, "events": [{"time": 2, "name": "Hit"}]}}, "layers": []})",
       "test: clip 'C': event 'Hit' lies outside the clip"},
      {R"({"clips": {"C": {"length": 1, "tracks": [{"property": "colour", "keys": []}]}}, "layers": []})",
       "'property' must be \"position\", \"rotation\" or \"scale\""},
      {"{" + clipOk + R"(, "layers": [{"name": "Punch", "states": [{"name": "0", "clip": "C"}, {"name": "0", "clip": "C"}]}]})",
       "test: layer 0 'Punch', state '0': a second state of that name"},
      {"{" + clipOk + R"(, "layers": [{"states": [{"name": "S", "clip": "C"}], "default": "T"}]})",
       "test: layer 0: no state 'T' for 'default'"},
      {"{" + clipOk + R"(, "layers": [{"states": [{"name": "S", "blend": {"parameter": "P", "motions": [
          {"clip": "C", "threshold": 1}, {"clip": "C", "threshold": 0}]}}]}]})",
       "motions must be sorted by rising threshold"},
      {"{" + clipOk + R"(, "layers": [{"states": [{"name": "S", "clip": "C", "colour": 1}]}]})",
       "unknown key 'colour' in a state"},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a message left from the one before cannot match.
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(json::parse(c.text), "test", error)) << c.text;
    // Looks for a part of the message, which lets some cases give only its end and leave out the
    // place.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

// An animator is authored in a scene file by naming a controller file under content/.
TEST(AnimatorController, ASceneFileAnimatorPlaysItsControllerFile) {
  const auto dir = test_files::FreshDir("anim-content");
  std::filesystem::create_directories(dir / "animators");
  std::ofstream(dir / "animators" / "puncher.json") << R"({
    "clips": {"Punch": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "name": "Hit"}]}},
    "layers": [{"states": [{"name": "Idle", "clip": "Punch"}]}, {"weight": 0, "states": [{"name": "0", "clip": "Punch"}]}]
  })";
  // The content path is shared by the whole process. It is put back right after loading and before
  // the first assertion, since a failed ASSERT leaves the function and later tests would look for
  // content in this folder.
  const std::string savedContent = Application::contentPath;
  Application::contentPath = dir.string();
  Engine engine;
  // The log is static and may still hold events from an earlier test.
  AnimEventProbe::log.clear();
  const auto error = SceneLoader::LoadJson(json::parse(R"({"nodes": [{"name": "Player", "components": [
      {"type": "AnimEventProbe"}, {"type": "Animator", "controller": "animators/puncher.json", "speed": 2}]}]})"),
                                           "scene.json");
  Application::contentPath = savedContent;
  ASSERT_EQ(error, std::nullopt) << *error;
  Animator* animator = FindNode("Player")->GetComponent<Animator>();
  EXPECT_FLOAT_EQ(animator->speed, 2.0f);
  EXPECT_EQ(animator->LayerCount(), 2);
  // Half a second at speed 2 moves the clip on by 1 second, twice its length of 0.5, so "Hit" is
  // passed at 0.25 and again at 0.75. The second layer plays the same clip with weight 0 and must
  // add no events, or there would be four.
  engine.Frame(0.5f);  // two passes at speed 2
  EXPECT_EQ(AnimEventProbe::Take(), (std::vector<std::string>{"Hit", "Hit"}));
  std::filesystem::remove_all(dir);
}

}  // namespace
