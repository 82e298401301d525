/*
 * Builds and fills the rows of the upgrade panel, one per upgrade, and carries out their level
 * raises. SetAll is the centre: it creates the rows if there are none, ties each to the upgrade of
 * its index and fills it from the catalogue. UpgradeLine raises a level, refreshes through SetAll
 * and saves, both for purchases and for GetReward. WatchRV must come before GetReward, as it sets
 * the upgrade that the reward goes to.
 */
#include "game/ui/UpgradePanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "game/services/AdvertisementManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/state/GameMaster.h"
#include "game/ui/UpgradeCatalogue.h"
#include "game/ui/UpgradeLine.h"

PEL_REGISTER_COMPONENT(UpgradePanel);

void UpgradePanel::OnEnable() { SetAll(); }

void UpgradePanel::SetAll() {
  // Rows already listed by the scene are kept, and created ones are reused at later openings. If
  // creation fails the list stays empty, the loop below does nothing, and the next refresh tries
  // again.
  if (lines.empty()) CreateLines();
  // Rows past the ninth are left alone, so the cast below yields only values of the enumeration.
  const size_t n = std::min(lines.size(), static_cast<size_t>(upgradeModelCount));
  for (size_t i = 0; i < n; ++i) {
    if (!lines[i]) continue;  // a row removed from the scene stays a gap
    lines[i]->model = static_cast<UpgradeModel>(i);
    SetLine(*lines[i]);
  }
}

void UpgradePanel::CreateLines() {
  // The leading :: is needed because inside this class plain UpgradeLine names the method, not the
  // row component. Testing the prefab first means no rows are created that could not be filled.
  if (!linePrefab || !linePrefab->GetComponent<::UpgradeLine>()) {
    Debug::LogError("UpgradePanel: linePrefab is missing or has no UpgradeLine");
    return;
  }
  // Without a `holder` the rows hang directly under the panel's own node.
  Node* parent = holder ? holder.Get() : node;
  for (int i = 0; i < upgradeModelCount; ++i) {
    Node* row = Instantiate(linePrefab.Get(), parent);
    // A prefab named "Row" gives "Row0" to "Row8", the number being the upgrade's enumeration
    // value.
    row->name = linePrefab->name + std::to_string(i);
    lines.emplace_back(row->GetComponent<::UpgradeLine>());
  }
}

void UpgradePanel::SetLine(::UpgradeLine& line) {
  const UpgradeEntry* entry = UpgradeCatalogue::Find(line.model);
  if (!entry) return;
  line.SetLine(UpgradeCatalogue::IsLockedInPanel(*entry), images[entry->model], entry->title, entry->description,
               GetModelAmount(line.model), *entry->level);
}

int UpgradePanel::GetModelAmount(UpgradeModel model) const { return UpgradeCatalogue::PanelPrice(model); }

void UpgradePanel::UpgradeLine(UpgradeModel model) {
  // Comes before SetAll and Save, so that the rows and the save file both get the new level.
  UpgradeCatalogue::RaiseLevel(model);
  SetAll();
  if (GameMaster::_Instance) GameMaster::_Instance->Save();
}

// With no video ready the ads manager only notes the mode, and nothing else happens.
void UpgradePanel::WatchRV(UpgradeModel model) {
  // Only one request is remembered: asking for another upgrade before the reward arrives replaces
  // the first.
  tmpModel = model;
  if (AdvertisementManager::_Instance) AdvertisementManager::_Instance->ShowReward("UpgradeLine");
}

// One free level of the upgrade last asked for; no money changes hands.
void UpgradePanel::GetReward() {
  if (AnalyticsManager::_Instance)
    AnalyticsManager::_Instance->Log_Event_All(UpgradeCatalogue::EventName(tmpModel), "", "");
  UpgradeLine(tmpModel);
}

void UpgradePanel::Reflect(FieldVisitor& v) {
  v.Field("linePrefab", linePrefab);
  v.Field("holder", holder);
  images.Reflect(v, "images");
  v.Field("lines", lines);
}

void UpgradePanel::ReflectMethods(MethodVisitor& v) {
  v.Method("SetAll", this, &UpgradePanel::SetAll);
  v.Method("GetReward", this, &UpgradePanel::GetReward);
}
