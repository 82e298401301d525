// Scene data the game cannot use is refused when the scene is read, naming the file and field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/scenefile/SceneLoader.h"
#include "game/state/ClassState.h"
#include "tests/support/TestFiles.h"

namespace {

struct ContentCase {
  const char* component;  // one component's JSON object
  const char* message;    // what the error must say after the file's name
};

// Each case is the single component of a single node, so the error can come from nothing else. The
// message has to name both the scene and the field.
TEST(ContentChecks, PricesBelowZeroAndFileNamesThatAreNotPlainAreRefusedAtLoad) {
  const ContentCase cases[] = {
      {R"({"type": "Buyable_Building", "coinToOpen": -3000})", "field 'coinToOpen': a price must be 0 or more, got -3000"},
      {R"({"type": "Buyable_Ground", "startCoinToOpen": -1})", "field 'startCoinToOpen': a price must be 0 or more, got -1"},
      {R"({"type": "MasterLine", "price": -5})", "field 'price': a price must be 0 or more, got -5"},
      {R"({"type": "GameMaster", "fileName": "/saves/Pelmora.dat"})", "field 'fileName': expected a plain file name"},
      {R"({"type": "GameMaster", "fileNameBackup": "../PelmoraBackup.dat"})", "field 'fileNameBackup': expected a plain file name"},
      {R"({"type": "GameMaster", "fileName": ""})", "field 'fileName': expected a plain file name"},
      {R"({"type": "GameMaster", "fileNameBackup": "Pelmora.dat"})", "field 'fileNameBackup': the backup needs a name of its own"},
  };
  // The data path points to an empty directory, so a save file written there by one of the cases
  // shows up in the check after the loop.
  const std::filesystem::path dir = test_files::FreshDir("content-checks");
  Application::persistentDataPath = dir.string();
  for (const ContentCase& c : cases) {
    // Class state and engine are renewed for each case, so that nothing left by one refused scene
    // reaches the next.
    ClassState::ResetAll();
    Engine engine;
    const auto scene = nlohmann::json::parse(std::string(R"({"nodes": [{"name": "Thing", "components": [)") +
                                             c.component + "]}]}");
    // The result is an optional error text, and no value means the scene loaded. The second
    // argument is just the name to report, since the scene is already parsed.
    const auto error = SceneLoader::LoadJson(scene, "broken.json");
    ASSERT_TRUE(error) << c.component;
    EXPECT_NE(error->find("broken.json"), std::string::npos) << *error;
    EXPECT_NE(error->find(c.message), std::string::npos) << *error;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir)) << "a refused GameMaster read or wrote saves";
  ClassState::ResetAll();
  // The path is global, so it is cleared before its directory goes and later code does not point
  // at a deleted place.
  Application::persistentDataPath.clear();
  std::filesystem::remove_all(dir);

  // The counterpart: a price of exactly 0 is accepted, so the limit lies below zero and not at it.
  Engine engine;
  EXPECT_EQ(SceneLoader::LoadJson(nlohmann::json::parse(R"({"nodes": [{"name": "Thing", "components": [
               {"type": "Buyable_Building", "coinToOpen": 0}, {"type": "MasterLine", "price": 0}]}]})"), "fine.json"),
            std::nullopt);
}

}  // namespace
