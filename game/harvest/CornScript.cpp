/*
 * Runs one plant from growing in to its harvest. Set prepares the body and shuffles the seeds, and
 * GetHit then shakes the plant and turns seeds into pickups until none are left. The last seed
 * leads to Complete, which tells the holder and the linked building, credits the player's rank and
 * destroys the node. The seeds list is the plant's remaining health, so it must shrink with each
 * seed knocked off.
 */
#include "game/harvest/CornScript.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/buildings/InterfaceRef.h"
#include "game/buildings/PayableBuilding.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornHolderScript.h"
#include "game/harvest/ParticleManager.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"

PEL_REGISTER_COMPONENT(CornScript);

namespace {

PlayerMovement* MainPlayer() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  return controller->mainPlayer->GetComponent<PlayerMovement>();
}

MeshRenderer* RendererOf(Node& n) {
  if (auto* own = n.GetComponent<MeshRenderer>()) return own;
  return n.GetComponentInChildren<MeshRenderer>(true);
}

}  // namespace

// Chance from 0 to 1 that a seed the player knocks off is collected at once; five magnet levels
// add 0.1.
float CornScript::GetPercent() const { return basePercent + 0.02f * static_cast<float>(GameMaster::lvl_magnet); }

void CornScript::Set(int _matNum, bool _scale) {
  cornMatNum = _matNum;
  if (rotateBody) {
    rotateBody->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, static_cast<float>(Random::Range(0, 360))));
    // The resting scale that Wobble returns to, so it has to be taken before the first hit.
    rotBodyScale = rotateBody->LocalScale();
  }
  if (_scale) {
    node->SetLocalScale(glm::vec3(1.0f, 1.0f, 0.0f));
    Tween::Scale(node, glm::vec3(1.0f), 1.0f).SetEase(Ease::outElastic);
  }
  const int count = static_cast<int>(seeds.size());
  for (int i = 0; i < count; ++i) std::swap(seeds[static_cast<size_t>(i)], seeds[static_cast<size_t>(Random::Range(0, count))]);
}

void CornScript::Start() {
  // Only a plant without a holder sets itself up here, with the kind it already has.
  if (!cornHolder) Set(cornMatNum, true);
  GameController* controller = GameController::_instance;
  if (!controller || controller->materials.empty()) return;
  Material* look = controller->materials[static_cast<size_t>(controller->GetMatNumber(cornMatNum))].Get();
  for (const Ref<Node>& seed : seeds)
    if (MeshRenderer* renderer = seed ? RendererOf(*seed) : nullptr) renderer->material = look;
}

void CornScript::Wobble() {
  if (rotateBody) {
    // Stops a wobble still running and restores the resting scale; otherwise quick hits would each
    // start from a squashed body and add up.
    Tween::Kill(rotateBody.Get());
    rotateBody->SetLocalScale(rotBodyScale);
    const glm::vec3 squashed = rotBodyScale - glm::vec3(0.0f, 0.0f, 0.6f);
    Tween::Scale(rotateBody.Get(), squashed, 1.0f).SetEase(Ease::punch);
  }
  for (const Ref<Node>& l : leaf) {
    if (!l) continue;
    Tween::Kill(l.Get());
    l->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Tween::RotateLocal(l.Get(), glm::vec3(-60.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::punch);
  }
}

// A hit with a surplus over the toughness knocks off that many seeds; any other hit, 4.
void CornScript::GetHit(int _amount, bool _player) {
  // A completed plant stands for another second with no seeds; this keeps a late hit from
  // completing it, and paying for it, twice.
  if (seeds.empty()) return;
  const int surplus = _amount - 10 * cornMatNum;
  // For kind 2 the toughness is 20: a hit of 23 knocks off 3 seeds, while a hit of 20 or less
  // knocks off 4.
  const int k = surplus > 0 ? surplus : 4;
  Wobble();
  for (int knocked = 0; knocked < k && !seeds.empty(); ++knocked) KnockOffSeed(_player);
  if (!seeds.empty()) return;
  Complete(_player);
}

void CornScript::KnockOffSeed(bool _player) {
  const size_t index = static_cast<size_t>(Random::Range(0, static_cast<int>(seeds.size())));
  Node* seed = seeds[index].Get();
  Node* pickup = seed && ParticleManager::_instance ? ParticleManager::_instance->CreateCollectible(seed, cornMatNum) : nullptr;
  if (pickup && cornHolder) {
    if (cornHolder->cornHolder) pickup->SetParent(cornHolder->cornHolder.Get(), true);
    // Listed with the holder so that it can find the pickups still on its plot.
    cornHolder->corns.push_back(pickup);
  }
  // The chance is drawn only for the player's hits; a pickup not collected here stays where it is.
  if (_player && Random::Value() <= GetPercent()) {
    PlayerMovement* player = MainPlayer();
    if (player && pickup) player->CollectCorn(pickup->GetComponent<Collectibles>(), true);
  }
  // Erased even when no pickup could be made, so the loop in GetHit still moves toward completion.
  seeds.erase(seeds.begin() + static_cast<std::ptrdiff_t>(index));
}

void CornScript::Complete(bool _player) {
  if (PlayerMovement* player = MainPlayer()) {
    // Takes the plant out of the player's list before its node is destroyed.
    auto& reach = player->corns;
    auto it = std::find(reach.begin(), reach.end(), Ref<CornScript>(this));
    if (it != reach.end()) reach.erase(it);
  }
  complete = true;
  // The growing tween from Set may still be running and would drive the same scale.
  Tween::Kill(node);
  Tween::Scale(node, glm::vec3(1.0f, 1.0f, -0.2f), 0.4f).SetDelay(0.2f).SetEase(Ease::inBack);
  for (const Ref<Node>& l : leaf) {
    if (!l) continue;
    Tween::Kill(l.Get());
    l->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Tween::RotateLocal(l.Get(), glm::vec3(30.0f, 0.0f, 0.0f), 0.4f).SetEase(Ease::inBack);
  }
  if (cornHolder) cornHolder->DestroyCorn();
  // The building is paid whoever harvested the plant; the rank progress below is for the player
  // alone.
  if (auto* paid = AsInterface<PayableBuilding>(building)) {
    paid->SpendCoinToOpen(100);
    paid->StorePrice();  // as a payment spot does, so the next save keeps it
    paid->CanOpenNow(true);
  }
  // Kind 0 gives 1 point, as 3 × 0 would give nothing; kind 2 gives 6.
  if (_player && GameController::_instance)
    GameController::_instance->AddRankProgress(cornMatNum == 0 ? 1 : 3 * cornMatNum);
  // The shrinking ends after 0.2 + 0.4 = 0.6 s, so the node outlasts it.
  Destroy(node, 1.0f);
}

void CornScript::Reflect(FieldVisitor& v) {
  v.Field("rotateBody", rotateBody);
  v.Field("rotBodyScale", rotBodyScale);
  v.Field("seeds", seeds);
  v.Field("leaf", leaf);
  v.Field("complete", complete);
  v.Field("cornMatNum", cornMatNum);
  v.Field("cornHolder", cornHolder);
  ReflectInterfaceRef<PayableBuilding>(v, "building", "Buyable_Building", building);
}
