/*
 * Keeps the node's Button in the ads manager's list from activation to deactivation, and forwards
 * a click's ad mode to that manager. OnEnable and Start share Join, which tolerates a missing
 * manager and repeated calls.
 */
#include "game/services/RVButton.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "game/services/AdvertisementManager.h"

PEL_REGISTER_COMPONENT(RVButton);

void RVButton::OnEnable() { Join(); }

void RVButton::Start() { Join(); }

// Once per activation: an already registered button is left as it is.
void RVButton::Join() {
  AdvertisementManager* ads = AdvertisementManager::_Instance;
  Button* button = node->GetComponent<Button>();
  if (!ads || !button) return;
  if (std::find(ads->buttons.begin(), ads->buttons.end(), Ref<Button>(button)) != ads->buttons.end()) return;
  ads->buttons.push_back(button);
  // Takes the last known readiness at once, so the button does not wait for the next periodic
  // check.
  button->interactable = ads->isReady;
}

void RVButton::OnDisable() {
  AdvertisementManager* ads = AdvertisementManager::_Instance;
  Button* button = node->GetComponent<Button>();
  if (!ads || !button) return;
  auto& list = ads->buttons;
  // Only the registration ends: the button keeps its last interactable value until it joins again.
  list.erase(std::remove(list.begin(), list.end(), Ref<Button>(button)), list.end());
}

void RVButton::RVShow(const std::string& mod) {
  if (AdvertisementManager::_Instance) AdvertisementManager::_Instance->ShowReward(mod);
}

void RVButton::ReflectMethods(MethodVisitor& v) { v.Method("RVShow", this, &RVButton::RVShow); }
