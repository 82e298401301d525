// The harvest half of PlayerMovement: plants in reach and the punches that land on them,
// the punch power and style, and the carried stack of corn with its per-kind counts.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Saturating.h"
#include "engine/physics/Collider.h"
#include "engine/scenefile/StateDump.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/harvest/ParticleManager.h"
#include "game/player/Grid3D.h"
#include "game/player/PlayerMovement.h"
#include "game/services/AudioManager.h"
#include "game/services/AudioObject.h"
#include "game/services/VibrationManager.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"

namespace {

// SetMasterMove plays its clips on this layer and PunchLayerStep fades the same layer in and out,
// so both must use the same index.
constexpr int punchLayer = 1;

// The number of pickups the main player carries, for state dumps.
[[maybe_unused]] const bool carriedSection = StateDump::AddSection("carried", [] {
  GameController* controller = GameController::_instance;
  PlayerMovement* player = controller && controller->mainPlayer ? controller->mainPlayer->GetComponent<PlayerMovement>() : nullptr;
  return nlohmann::ordered_json(player ? player->cornTransforms.size() : 0);
});

}  // namespace

// The style adds 3 % per step, and the fraction is dropped before the power-up multiplies. With
// basePower 20, upgrade level 5 and style 3, 25 x 1.09 = 27.25 gives 27, and 270 with the
// power-up, not 272.
int PlayerMovement::GetPower() const {
  const float styleFactor = static_cast<float>(GameMaster::masterMove) * 0.03f + 1.0f;
  const float base = static_cast<float>(Saturating::Add(basePower, GameMaster::lvl_PunchPower));
  const int p = Saturating::FromDouble(std::floor(styleFactor * base));
  return isOnPower ? Saturating::Mul(p, 10) : p;
}

// Runs every frame, so the layer eases in while `corns` has an entry and out once it is empty,
// instead of snapping.
void PlayerMovement::PunchLayerStep() { SetLayerWeight(punchLayer, corns.empty() ? 0.0f : 1.0f); }

void PlayerMovement::PunchPowerShortcut() {
  if (Input::GetKeyDown("Z")) PunchPower(!isOnPower);
}

// GetPower reads the flag at each blow, so the new power counts at once, while the fists take 1 s
// to reach their size. The sizes are absolute, so repeated calls don't add up.
void PlayerMovement::PunchPower(bool _power) {
  isOnPower = _power;
  const float size = _power ? 2.0f : 1.0f;
  for (const Ref<Node>& fist : boxing)
    if (fist) Tween::Scale(fist.Get(), glm::vec3(size), 1.0f).SetEase(Ease::outElastic);
}

// Walking backward keeps the walk valid when a plant completes and leaves the list during
// its own hit.
void PlayerMovement::OnHitCorns(int _divide) {
  // Zero would divide by zero below and a negative divisor would turn the damage negative, so
  // neither reaches a plant, the vibration or the sound.
  if (_divide < 1) {
    Debug::LogWarning("OnHitCorns: the divisor must be 1 or more, got " + std::to_string(_divide));
    return;
  }
  if (!corns.empty()) {
    if (VibrationManager::_instance) VibrationManager::_instance->Vibrate(TapticModel::medium);
    if (AudioManager::_Instance && AudioManager::_Instance->punch) AudioManager::_Instance->punch->StartPlayWithPitch();
  }
  for (size_t i = corns.size(); i-- > 0;) {
    // One hit can take several entries off the list. If five plants shrink to two during the hit
    // at index 4, indexes 3 and 2 are skipped and the walk resumes at 1.
    if (i >= corns.size()) continue;
    CornScript* plant = corns[i].Get();
    if (!plant) {
      corns.erase(corns.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Integer division: power 27 over 2 hits for 13, and a power below the divisor hits for 0.
    plant->GetHit(GetPower() / _divide, true);
  }
}

// The animator state is named by the plain number, such as "2". The stored number also feeds
// GetPower, so a new style changes the damage as well as the animation.
void PlayerMovement::SetMasterMove(int _num) {
  if (anim) anim->Play(std::to_string(_num), punchLayer);
  GameMaster::masterMove = _num;
}

void PlayerMovement::OnHarvestTriggerEnter(Collider& other) {
  if (other.node->CompareTag("corn")) {
    auto* plant = other.node->GetComponentInParent<CornScript>();
    if (plant && !plant->complete) corns.push_back(plant);
  } else if (other.node->CompareTag("collectible")) {
    CollectCorn(other.node->GetComponentInParent<Collectibles>(), true);
  }
}

void PlayerMovement::OnTriggerExit(Collider& other) {
  if (!other.node->CompareTag("corn")) return;
  // A plant may have left the list before its volume is left, so finding nothing is normal. The
  // null check keeps a volume without a plant from matching an emptied entry.
  auto* plant = other.node->GetComponentInParent<CornScript>();
  auto it = std::find(corns.begin(), corns.end(), Ref<CornScript>(plant));
  if (plant && it != corns.end()) corns.erase(it);
}

// Start passes `_add` false because the saved counts already include these pickups; counting them
// again would also alter the map Start is looping over.
void PlayerMovement::CollectCorn(Collectibles* _col, bool _add) {
  if (!_col) return;
  _col->Collected();
  cornTransforms.push_back(_col->node);
  // Grid3D works in positions local to its own node, so a pickup has to be its child to land in
  // its slot.
  if (box) _col->node->SetParent(box->node, true);
  if (!_add) return;
  AddToDic(_col->number);
  SetCornCount(true);
  if (ParticleManager::_instance) ParticleManager::_instance->TextMoney("+1");
  AudioManager::PlayPickup();
}

void PlayerMovement::AddToDic(int _num) {
  auto& counts = GameMaster::collectdCorns;
  if (!counts.contains(_num)) counts.Add(_num, 1);
  else counts[_num] += 1;
}

void PlayerMovement::RemoveFromDic(int _num) {
  auto& counts = GameMaster::collectdCorns;
  int count = 0;
  // The count stops at 0 and the kind keeps its entry, which makes Start create nothing for it.
  if (counts.TryGetValue(_num, count) && count > 0) counts[_num] = count - 1;
}

// Takes the newest pickup, which keeps the stack changing only at its top, as Grid3D relies on to
// recognise it.
Node* PlayerMovement::GetCorn() {
  // Entries whose pickup was destroyed elsewhere are dropped on the way.
  while (!cornTransforms.empty() && !cornTransforms.back()) cornTransforms.pop_back();
  if (cornTransforms.empty()) return nullptr;
  Node* top = cornTransforms.back().Get();
  if (auto* c = top->GetComponent<Collectibles>()) RemoveFromDic(c->number);
  cornTransforms.pop_back();
  // Pickups destroyed elsewhere never passed through RemoveFromDic; clearing here keeps their
  // leftover counts from coming back as corn at the next Start.
  if (cornTransforms.empty()) GameMaster::collectdCorns.clear();
  SetCornCount(false);
  return top;
}

void PlayerMovement::SetCornCount(bool _add) {
  WindowManager* windows = WindowManager::_instance;
  if (!windows || !windows->cornTxt) return;
  Text& label = *windows->cornTxt;
  label.text = AbbrevationUtility::AbbreviateNumber(static_cast<int>(cornTransforms.size()));
  Tween::Kill(label.node);
  // A tween killed midway leaves the label at an in-between scale, so it returns to 1 before the
  // next one starts.
  label.node->SetLocalScale(glm::vec3(1.0f));
  Tween::Scale(label.node, glm::vec3(_add ? 1.3f : 0.7f), 1.0f).SetEase(Ease::punch);
}

// Rebuilt grouped by kind, in the order the kinds were first collected; the order of the
// pieces themselves is not kept.
void PlayerMovement::Start() {
  GameController* controller = GameController::_instance;
  if (!GameMaster::collectdCorns.empty() && controller) {
    for (const auto& [kind, count] : GameMaster::collectdCorns) {
      for (int i = 0; i < count; ++i) {
        Node* pickup = controller->CreateCorn(kind);
        // Gives up on this kind only; the remaining kinds are still rebuilt.
        if (!pickup) break;
        pickup->SetPosition(node->Position());
        CollectCorn(pickup->GetComponent<Collectibles>(), false);
      }
    }
  }
  SetCornCount(true);
  SetMasterMove(GameMaster::masterMove);
}
