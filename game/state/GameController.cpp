#include "game/state/GameController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Saturating.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/buildings/LevelController.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/PowerUpManager.h"
#include "game/player/CameraScript.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AudioManager.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/GameMaster.h"
#include "game/state/SaveTable.h"
#include "game/state/RankLockedBuilding.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(GameController);

namespace {

constexpr float autosaveSeconds = 3.0f;
constexpr int frameRateFloor = 60;
constexpr int progressPerRank = 50;
constexpr int shortcutMoney = 1000;

void SaveGame() {
  if (GameMaster::_Instance) GameMaster::_Instance->Save();
}

// The progress that leaves rank `rank`, beyond the 32-bit range only for ranks no one reaches.
int ProgressToLeave(int rank) { return Saturating::Mul(rank, progressPerRank); }

}  // namespace

void GameController::Awake() {
  _instance = this;
  Application::vSyncCount = 0;
  KeepAWorldThatExists();
}

// Worlds show their content only while they are current: a saved number that matches none
// would hide them all. Worlds read it before their first frame, after every Awake.
void GameController::KeepAWorldThatExists() {
  if (worlds.empty()) return;
  for (const Ref<LevelController>& world : worlds)
    if (world && world->worldNumber == GameMaster::world) return;
  Debug::Log("Saved world " + std::to_string(GameMaster::world) + " does not exist; world 0 instead");
  GameMaster::world = 0;
}

void GameController::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void GameController::Start() {
  AddMoney(0, true);
  SetRank();
}

void GameController::Update() {
  saveTimer += Time::deltaTime;
  if (saveTimer > autosaveSeconds) {
    saveTimer = 0.0f;  // restarts at 0: the remainder over 3 s is not carried
    SaveGame();
  }
  if (Application::targetFrameRate < frameRateFloor) Application::targetFrameRate = frameRateFloor;
  DevelopmentShortcuts();
}

void GameController::DevelopmentShortcuts() {
  if (Input::GetKeyDown("P")) {
    Application::CaptureScreenshot(fmt::format("{}.png", Time::time));  // a plain name: it goes to the store
  }
  if (Input::GetKeyDown("M")) AddMoney(shortcutMoney, true);
}

void GameController::AddMoney(int _count, bool _save) {
  const bool doubled = PowerUpManager::_instance && PowerUpManager::_instance->isDouble;
  const int64_t addition = doubled ? 2 * static_cast<int64_t>(_count) : _count;
  // Money is a 32-bit balance in the save record: past the largest value it stops there.
  GameMaster::money = Saturating::Add(GameMaster::money, addition);
  RefreshMoneyText(true);
  if (_count > 0) AudioManager::PlayCoin();  // start-up adds 0 to show the balance: no coin then
  if (_save) SaveGame();
}

// A negative price would add money: it is refused like a price too high.
bool GameController::SpendCoin(int _count) {
  if (_count < 0 || GameMaster::money < _count) return false;
  GameMaster::money = Saturating::Add(GameMaster::money, -static_cast<int64_t>(_count));
  RefreshMoneyText(false);
  SaveGame();
  return true;
}

void GameController::RefreshMoneyText(bool punch) {
  WindowManager* windows = WindowManager::_instance;
  if (!windows || !windows->moneyTxt) return;
  Text& text = *windows->moneyTxt;
  text.text = fmt::format("${}", AbbrevationUtility::AbbreviateNumber(static_cast<float>(GameMaster::money)));
  if (!punch) return;
  Tween::Kill(text.node);
  text.node->SetLocalScale(glm::vec3(1.0f));
  Tween::Scale(text.node, 1.2f, 1.0f).SetEase(Ease::punch);
}

void GameController::AddRankProgress(int _count) {
  GameMaster::rankProgress = Saturating::Add(GameMaster::rankProgress, std::max(_count, 1));
  // The top rank of the save's range is the last: a rank past it would be cut back at the next start.
  const bool canRise = GameMaster::rank < SaveTable::Highest(&GameMaster::rank);
  if (canRise && GameMaster::rankProgress >= ProgressToLeave(GameMaster::rank)) {
    if (AnalyticsManager::_Instance)
      AnalyticsManager::_Instance->Log_Event_All("RankUp", "rank", std::to_string(GameMaster::rank));
    Debug::Log("Next Rank");
    GameMaster::rank = Saturating::Add(GameMaster::rank, 1);
    GameMaster::rankProgress = 0;  // progress past the threshold is dropped
    if (WindowManager::_instance) WindowManager::_instance->ShowRankUpPanel();
    SaveGame();
  }
  SetRank();
}

void GameController::SetRank() {
  WindowManager* windows = WindowManager::_instance;
  if (!windows || !windows->progress) return;
  windows->progress->SetBar(GameMaster::rankProgress, ProgressToLeave(GameMaster::rank), GameMaster::rank);
}

// Every building unlocked by the rank opens, but the camera visits only the first. Buildings
// of a lower rank count too: several ranks can be reached while the rank-up panel is open,
// and this runs once when it closes. The list is copied first because each CheckRank takes
// its building out of it.
void GameController::CheckRankBuildings() {
  const std::vector<Ref<Component>> buildings = rankBuildings;
  bool visited = false;
  for (const Ref<Component>& entry : buildings) {
    auto* building = ComponentAs<RankLockedBuilding>(entry.Get());
    if (!building || building->RankToOpen() > GameMaster::rank) continue;
    if (!entry->node->IsActiveInHierarchy()) continue;
    if (!visited && CameraScript::_Instance) {
      CameraScript::_Instance->GoToPosAndBack(entry->node->Position(), glm::vec3(40.0f, 0.0f, 0.0f), -70.0f);
    }
    visited = true;
    building->CheckRank();
  }
}

// The caller places the new pickup; it starts at the scene root.
Node* GameController::CreateCorn(int _num) {
  if (!cornPrefab) return nullptr;
  Node* pickup = Instantiate(cornPrefab.Get());
  if (pickup->ChildCount() > 0 && !materials.empty())
    if (auto* look = pickup->GetChild(0)->GetComponent<MeshRenderer>())
      look->material = materials[static_cast<size_t>(GetMatNumber(_num))];
  if (auto* corn = pickup->GetComponent<Collectibles>()) {
    corn->value = CornWorth(_num);
    corn->number = _num;
  }
  return pickup;
}

int GameController::GetMatNumber(int _num) const {
  return _num >= 0 && _num < static_cast<int>(materials.size()) ? _num : 0;
}

void GameController::Reflect(FieldVisitor& v) {
  v.Field("worlds", worlds);
  v.Field("allowToMove", allowToMove);
  v.Field("mainPlayer", mainPlayer);
  v.Field("materials", materials);
  v.Field("cornPrefab", cornPrefab);
  v.Field("cornHolderPrefab", cornHolderPrefab);
}

void GameController::ReflectMethods(MethodVisitor& v) {
  v.Method("CheckRankBuildings", this, &GameController::CheckRankBuildings);
  v.Method("SetRank", this, &GameController::SetRank);
  v.Method("SetWorld", this, &GameController::SetWorld);
}

void GameController::SetWorld(int /*_num*/) {
  const std::vector<Ref<LevelController>> listed = worlds;  // a world may change the list
  for (const Ref<LevelController>& level : listed)
    if (level) level->SetWorld();
}

void GameController::ResetStatics() { _instance = nullptr; }
