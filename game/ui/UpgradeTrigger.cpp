#include "game/ui/UpgradeTrigger.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/ui/UpgradeButtonPanel.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(UpgradeTrigger);

// The panel's activation refresh runs first with the previous house's offer; then this house
// becomes the current one and its own list the offer.
void UpgradeTrigger::OnTriggerEnter(Collider& other) {
  WindowManager* windows = WindowManager::_instance;
  if (!other.node->CompareTag("Player") || !windows) return;
  windows->ShowUpgradeButtonPanel();
  UpgradeButtonPanel* panel = windows->upgradeButtonPanel.Get();
  if (!panel) return;
  panel->current = this;
  panel->SetPanel(models);
}

void UpgradeTrigger::OnTriggerExit(Collider& other) {
  if (!other.node->CompareTag("Player") || !WindowManager::_instance) return;
  WindowManager::_instance->CloseUpgradeButtonPanel();
}

void UpgradeTrigger::Reflect(FieldVisitor& v) {
  v.Field("house", house);
  v.Field("models", models);
}
