/*
 * Runs a plot's growing cycle. Set plants a corn and hands it a link back to the plot; the plant
 * calls DestroyCorn through that link when its last seed goes. That arms the timer in Update,
 * which calls Set again once the wait is over.
 */
#include "game/harvest/CornHolderScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/buildings/InterfaceRef.h"
#include "game/buildings/PayableBuilding.h"
#include "game/harvest/CornScript.h"

PEL_REGISTER_COMPONENT(CornHolderScript);

void CornHolderScript::Start() {
  // A placeholder plant left in the template makes way for the grown one.
  if (cornHolder && cornHolder->ChildCount() > 0) Destroy(cornHolder->GetChild(0));
  Set();
}

void CornHolderScript::Set() {
  ClearCorns();
  if (ruinedHolder) ruinedHolder->SetActive(false);
  if (!cornPrefab || !cornHolder) return;
  Node* plant = Instantiate(cornPrefab.Get(), cornHolder.Get());
  plant->SetLocalPosition(glm::vec3(0.0f));
  currentCorn = plant->GetComponent<CornScript>();
  if (currentCorn) {
    // The flag is still false on the first call, so that plant skips the growth tween; it is true
    // from then on and later plants grow in.
    currentCorn->Set(cornNumber, first);  // the very first plant stands at once
    // CornScript::Start takes a missing link to mean a plant without a plot and would call Set
    // again, with growth.
    currentCorn->cornHolder = this;
    if (building) currentCorn->building = building;
  }
  first = true;
}

// Collected pickups have moved to a stack and are left alone.
void CornHolderScript::ClearCorns() {
  for (const Ref<Node>& pickup : corns)
    if (pickup && pickup->GetParent() == cornHolder.Get()) Destroy(pickup.Get());
  corns.clear();
}

void CornHolderScript::DestroyCorn() {
  timer = 0.0f;
  if (ruinedHolder) ruinedHolder->SetActive(true);
  // The plant's node goes on collapsing for a second, but the plot lets go of it now.
  currentCorn = nullptr;
  destroy = true;
}

void CornHolderScript::Update() {
  if (!destroy) return;
  timer += Time::deltaTime;
  if (timer <= regrowSeconds) return;
  timer = 0.0f;
  destroy = false;
  Set();
}

void CornHolderScript::Reflect(FieldVisitor& v) {
  v.Field("cornPrefab", cornPrefab);
  v.Field("cornNumber", cornNumber);
  v.Field("currentCorn", currentCorn);
  v.Field("cornHolder", cornHolder);
  v.Field("ruinedHolder", ruinedHolder);
  v.Field("corns", corns);
  ReflectInterfaceRef<PayableBuilding>(v, "building", "Buyable_Building", building);
}
