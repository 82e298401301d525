/*
 * Opens and closes the upgrade panel through the window manager as a collider tagged Player enters
 * or leaves; other colliders, or a missing manager, are ignored.
 */
#include "game/ui/UpgradeHouse.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(UpgradeHouse);

void UpgradeHouse::OnTriggerEnter(Collider& other) {
  if (!other.node->CompareTag("Player") || !WindowManager::_instance) return;
  WindowManager::_instance->ShowUpgradePanel();
}

void UpgradeHouse::OnTriggerExit(Collider& other) {
  if (!other.node->CompareTag("Player") || !WindowManager::_instance) return;
  WindowManager::_instance->CloseUpgradePanel();
}
