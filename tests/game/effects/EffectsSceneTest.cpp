/*
 * Loads the effects template and checks that its decorations are wired up and move: the arrow row
 * lights after its pause, and the coin bobs while its child spins. Each test first asserts that
 * loading succeeded, then runs frames and compares the state before and after.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Node.h"
#include "engine/scenefile/SceneLoader.h"
#include "game/effects/ArrowColor.h"

namespace {

class EffectsScene : public ::testing::Test {
 protected:
  EffectsScene() { error = SceneLoader::LoadFile(PELMORA_CONTENT_DIR "/templates/effects.json"); }
  Engine engine;
  std::optional<std::string> error;

  void RunFor(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f) engine.Frame(0.02f);
  }
};

TEST_F(EffectsScene, TheRowOfArrowsToTheStorageRunsItsLightsAfterThePause) {
  ASSERT_EQ(error, std::nullopt);
  auto* lights = FindNode("Decorations/StorageArrows")->GetComponent<ArrowColor>();
  ASSERT_NE(lights, nullptr);
  ASSERT_GE(lights->arrows.size(), 4u);
  // No frame has run yet, so the arrows must already be dark from loading alone.
  for (const Ref<MeshRenderer>& arrow : lights->arrows) {
    ASSERT_TRUE(arrow) << "every arrow of the row resolves to a renderer";
    EXPECT_EQ(arrow->color, lights->offColor);
  }
  // The pause lasts three seconds; the extra 0.2 s leaves time for the first arrow to start
  // brightening.
  RunFor(3.2f);
  EXPECT_NE(lights->arrows[0]->color, lights->offColor);
}

TEST_F(EffectsScene, TheCoinOverTheStorageBobsAndSpins) {
  ASSERT_EQ(error, std::nullopt);
  Node* coin = FindNode("Decorations/StorageCoin");
  Node* spin = FindNode("Decorations/StorageCoin/Spin");
  ASSERT_TRUE(coin && spin);
  RunFor(0.5f);
  const glm::vec3 before = coin->LocalPosition();
  const glm::quat turn = spin->LocalRotation();
  RunFor(0.3f);
  EXPECT_NE(coin->LocalPosition().y, before.y);
  // The bob may change height only, so x is compared exactly.
  EXPECT_EQ(coin->LocalPosition().x, before.x);
  EXPECT_NE(spin->LocalRotation(), turn);
}

}  // namespace
