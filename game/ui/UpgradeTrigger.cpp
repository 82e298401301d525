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

// Only this house's own panel closes: a player who stepped from one pad of a building onto
// the next is still standing at the other house's offer when this pad lets go of them.
void UpgradeTrigger::OnTriggerExit(Collider& other) {
  WindowManager* windows = WindowManager::_instance;
  if (!other.node->CompareTag("Player") || !windows) return;
  const UpgradeButtonPanel* panel = windows->upgradeButtonPanel.Get();
  if (panel && panel->current && panel->current.Get() != this) return;
  windows->CloseUpgradeButtonPanel();
}

void UpgradeTrigger::Reflect(FieldVisitor& v) {
  v.Field("house", house);
  v.Field("models", models);
}
