#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/buildings/AIBuilding.h"
#include "game/buildings/MasterHouse.h"
#include "game/buildings/Trigger_Open.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/StorageScript.h"
#include "game/player/WalkArea.h"
#include "game/ui/UpgradeHouse.h"
#include "game/ui/UpgradeTrigger.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class SolidBuildingsScene : public GameSceneFixture {
 protected:
  SolidBuildingsScene() : GameSceneFixture("solid-buildings") {}
  std::vector<WalkArea*> Holes() {
    std::vector<WalkArea*> holes;
    for (WalkArea* area : engine.SceneRoot().GetComponentsInChildren<WalkArea>(true))
      if (area->hole) holes.push_back(area);
    return holes;
  }
  // Where the farmer has to stand to use something: the middle of its trigger volume.
  template <class T>
  void AddPlaces(std::vector<std::pair<std::string, glm::vec3>>& places) {
    for (T* c : engine.SceneRoot().GetComponentsInChildren<T>(true))
      if (auto* volume = c->node->template GetComponent<Collider>())
        places.emplace_back(c->node->Path(), c->node->TransformPoint(volume->Center()));
  }
};

// The walls named as solid, in the farm and both isles, are holes in the ground; the farmer
// can still reach every spot, door, yard and counter, which all lie outside them.
TEST_F(SolidBuildingsScene, TheSolidBuildingsAreHolesAndNothingToUseLiesInOne) {
  ASSERT_EQ(error, std::nullopt);
  engine.Frame(1.0f / 60.0f);
  std::vector<std::string> solid;
  for (const WalkArea* hole : Holes()) solid.push_back(hole->node->Path());
  for (const char* must : {"UpgradeHouse/Built/Walls", "UpgradeShopEast/Building/Walls", "Island/Shop/Built/Building/Walls",
                           "Causeway/Built/Isle/Shop/Built/Building/Walls", "Causeway/Built/Isle/Fountain/Built/Basin",
                           "Storage/Silo/Tank"})
    EXPECT_NE(std::find(solid.begin(), solid.end(), must), solid.end()) << must << " is solid";

  std::vector<std::pair<std::string, glm::vec3>> places;
  AddPlaces<Trigger_Open>(places);
  AddPlaces<Trigger_Open_Corn>(places);
  AddPlaces<UpgradeTrigger>(places);
  AddPlaces<UpgradeHouse>(places);
  AddPlaces<AIBuilding>(places);
  AddPlaces<StorageScript>(places);
  AddPlaces<MasterHouse>(places);
  ASSERT_GT(places.size(), 30u);
  for (const auto& [path, at] : places)
    for (const WalkArea* hole : Holes()) EXPECT_FALSE(hole->Contains(at)) << path << " lies in " << hole->node->Path();
}

}  // namespace
