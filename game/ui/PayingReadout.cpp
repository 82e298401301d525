/*
 * Follows the price of one watched object until the player leaves or the object opens. Watch
 * starts it, Update polls `coinToOpen` and redraws on a change, and a price of 0 or less leads to
 * Celebrate, whose routine calls Hide after a delay. `watched` and `celebrating` together tell
 * whether the readout is idle, counting down or celebrating.
 */
#include "game/ui/PayingReadout.h"

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/effects/ParticleBurst.h"
#include "engine/routine/Waits.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/buildings/BuyableObject.h"
#include "game/state/AbbrevationUtility.h"

PEL_REGISTER_COMPONENT(PayingReadout);

namespace {
const std::string none;
constexpr float popScale = 1.18f;
constexpr float popSeconds = 0.25f;
}  // namespace

void PayingReadout::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void PayingReadout::Watch(BuyableObject& _object, Node& _spot, bool _corn) {
  if (_object.coinToOpen <= 0) return;
  // A previous opening may still be waiting to hide the panel; left running, it would close this
  // new readout.
  StopRoutine(this, "HideLater");
  watched = &_object;
  burstAt = _spot.Position() + glm::vec3(0.0f, 1.0f, 0.0f);
  corn = _corn;
  celebrating = false;
  shownPrice = -1;
  if (picture) picture->sprite = corn ? cornSprite : moneySprite;
  if (panel) panel->SetActive(true);
  ShowPrice(_object.coinToOpen);
}

// The spot may report the player gone in the same step that opened its object (the spot
// lies under the closed look): the opening is still shown.
void PayingReadout::Leave(const BuyableObject& _object) {
  // A Leave for another object must not close the readout after Watch has moved on; during the
  // celebration HideLater does the closing.
  if (watched.Get() != &_object || celebrating) return;
  if (_object.coinToOpen <= 0) Celebrate();
  else Hide();
}

// The payment spots lower the price in physics steps; the readout follows once a frame.
void PayingReadout::Update() {
  // An opened object's price stays at 0 or less, so without the `celebrating` test the celebration
  // would restart every frame.
  if (!watched || celebrating) return;
  const int price = watched->coinToOpen;
  if (price <= 0) Celebrate();
  else if (price != shownPrice) ShowPrice(price);
}

void PayingReadout::ShowPrice(int price) {
  // -1 means no price has been shown since Watch, so the first number appears without a pop.
  const bool first = shownPrice < 0;
  shownPrice = price;
  const std::string number = AbbrevationUtility::AbbreviateNumber(static_cast<float>(price));
  if (priceTxt) priceTxt->text = corn ? number : fmt::format("${}", number);
  if (!first) Pop();
}

void PayingReadout::Pop() {
  if (!priceTxt) return;
  Node* label = priceTxt->node;
  // Payment steps can come faster than a pop lasts; the reset to scale 1 starts each pop from the
  // same size.
  Tween::Kill(label);
  label->SetLocalScale(glm::vec3(1.0f));
  Tween::Scale(label, popScale, popSeconds).SetEase(Ease::punch);
}

void PayingReadout::Celebrate() {
  celebrating = true;
  if (priceTxt) priceTxt->text = openedText;
  Pop();
  if (burst) burst->PlayAt(burstAt);
  StopRoutine(this, "HideLater");
  StartRoutine(this, "HideLater", HideLater());
}

Routine PayingReadout::HideLater() {
  co_await WaitForSeconds(openedSeconds);
  Hide();
}

void PayingReadout::Hide() {
  watched = nullptr;
  celebrating = false;
  shownPrice = -1;
  if (panel) panel->SetActive(false);
}

const std::string& PayingReadout::Shown() const {
  if (!panel || !panel->IsActiveInHierarchy() || !priceTxt) return none;
  return priceTxt->text;
}

void PayingReadout::Reflect(FieldVisitor& v) {
  v.Field("panel", panel);
  v.Field("priceTxt", priceTxt);
  v.Field("picture", picture);
  v.Field("burst", burst);
  v.Field("moneySprite", moneySprite);
  v.Field("cornSprite", cornSprite);
  v.Field("openedText", openedText);
  v.Field("openedSeconds", openedSeconds);
}
