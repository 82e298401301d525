/*
 * Sets up a land plot and plays its opening. Enabling it switches the border walls, starting it
 * scatters corn plots under the open look, and each frame the marker follows the player's distance
 * while a price remains. An opening with effects credits rank progress, reports the event and
 * lifts the ground into place. The price is not saved here, so whoever takes the payment must do
 * it.
 */
#include "game/buildings/Buyable_Ground.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "game/harvest/CornHolderScript.h"
#include "game/services/AudioManager.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(Buyable_Ground);

void Buyable_Ground::OnEnable() {
  // The order must match `collisions`. An allowed side gives false, so with `canGoUp` set the wall
  // at index 1 is switched off.
  const std::array<bool, 4> walled{!canGoLeft, !canGoUp, !canGoRight, !canGoDown};
  if (collisions.size() != walled.size())
    Debug::LogWarning(node->Path() + ": a ground wants 4 border walls (left, up, right, down)");
  for (size_t i = 0; i < walled.size() && i < collisions.size(); ++i)
    if (collisions[i]) collisions[i]->SetActive(walled[i]);
}

void Buyable_Ground::Start() { GrowCornPlots(); }

// The plots exist whether the ground is open or not; they are seen only under the open look.
void Buyable_Ground::GrowCornPlots() {
  GameController* controller = GameController::_instance;
  if (cornCount <= 0 || !controller || !controller->cornHolderPrefab || !onMode) return;
  if (static_cast<int>(cornPoses.size()) < cornCount)
    Debug::LogWarning(node->Path() + ": fewer corn positions than corn plots; the extra plots are not made");
  // Each plot uses up one position, so a count of 5 with 3 positions ends after 3 plots.
  for (int i = 0; i < cornCount && !cornPoses.empty(); ++i) {
    Node* plot = Instantiate(controller->cornHolderPrefab.Get(), onMode.Get());
    if (auto* holder = plot->GetComponent<CornHolderScript>()) holder->cornNumber = cornNumber;
    const int k = Random::Range(0, static_cast<int>(cornPoses.size()));
    const float dx = Random::Range(-0.5f, 0.5f);
    const float dz = Random::Range(-0.5f, 0.5f);
    // The shift is at most half a unit on each axis: a position at x 4, z 6 lands between 3.5 and
    // 4.5, and between 5.5 and 6.5.
    plot->SetLocalPosition(cornPoses[static_cast<size_t>(k)] + glm::vec3(dx, 0.0f, dz));
    cornPoses.erase(cornPoses.begin() + k);
  }
}

void Buyable_Ground::Update() {
  // Development shortcut: shows the ground open, without saving or effects.
  if (Input::GetKeyDown("Q")) {
    coinToOpen = 0;
    CanOpenNow(false);
  }
  if (coinToOpen > 0) UpdateMarker();
}

void Buyable_Ground::UpdateMarker() {
  GameController* controller = GameController::_instance;
  if (!open || !controller || !controller->mainPlayer) return;
  const float d = glm::distance(controller->mainPlayer->Position(), node->Position());
  // `showOpen` lets a tween start only when the distance crosses the limit, not every frame.
  // Killing the previous tween first keeps a quick turn back from leaving two tweens fighting over
  // the scale.
  if (d < markerDistance && !showOpen) {
    Tween::Kill(open.Get());
    Tween::Scale(open.Get(), 1.0f, 0.25f).SetEase(Ease::outSine);
    showOpen = true;
  } else if (d >= markerDistance && showOpen) {
    Tween::Kill(open.Get());
    Tween::Scale(open.Get(), 0.0f, 0.25f).SetEase(Ease::inBack);
    showOpen = false;
  }
}

// The rise starts 10 units below where the ground stands and comes back up to it.
bool Buyable_Ground::CanOpenNow(bool _new) {
  if (!ShowLook()) return false;
  if (!_new) return true;
  // Based on the full price, as the remaining one is 0 by now. The division drops the remainder:
  // 250 gives 2, and a price below 100 gives 0.
  if (GameController::_instance) GameController::_instance->AddRankProgress(startCoinToOpen / 100);
  ReportOpening();
  AudioManager::PlayPop();
  const glm::vec3 standing = node->Position();
  node->SetPosition(standing - riseDepth * glm::vec3(0.0f, 1.0f, 0.0f));
  Tween::Move(node, standing, 0.5f).SetEase(Ease::outBack);
  return true;
}

void Buyable_Ground::Reflect(FieldVisitor& v) {
  BuyableObject::Reflect(v);
  v.Field("collisions", collisions);
  v.Field("open", open);
  v.Field("canGoLeft", canGoLeft);
  v.Field("canGoUp", canGoUp);
  v.Field("canGoRight", canGoRight);
  v.Field("canGoDown", canGoDown);
  v.Field("cornNumber", cornNumber);
  v.Field("cornCount", cornCount);
  v.Field("cornPoses", cornPoses);
}
