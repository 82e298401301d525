/*
 * Builds a small upgrade panel by hand so that tests can drive it without loading a scene. SetUp()
 * hangs the closed panel on the HUD and wires its holder, row template and icons; Open() then
 * shows it and runs a frame, after which Row() can look up what was built. Tests must call Open()
 * before Row().
 */
#pragma once
#include <string>

#include "engine/ui/Button.h"
#include "game/ui/UpgradeCatalogue.h"
#include "game/ui/UpgradeLine.h"
#include "game/ui/UpgradePanel.h"
#include "tests/game/ui/HudFixture.h"

// The HUD with an upgrade panel (closed) on its canvas: a row template with its unlocked
// and locked content, a holder for the rows and one icon name per upgrade.
class UpgradePanelFixture : public HudFixture {
 protected:
  UpgradePanel* upgrades = nullptr;

  void SetUp() override {
    HudFixture::SetUp();
    Node* panelNode = windows->node->CreateChild("UpgradePanel");
    // Closed before the component is added, so holder, template and icons are all wired by the
    // time Open() first shows the panel.
    panelNode->SetActive(false);
    upgrades = panelNode->AddComponent<UpgradePanel>();
    upgrades->holder = panelNode->CreateChild("Holder");
    upgrades->linePrefab = BuildLineTemplate();
    // The order matters: the row tests expect the first name on punchPower, the second on
    // playerSpeed, and so on to house on workerHouseMax.
    upgrades->images.sprites = {"fist",      "shoe",       "magnet",      "silo_clock", "silo_box",
                                "worker_shoe", "worker_bag", "worker_fist", "house"};
    windows->upgradePanel = upgrades;
    engine.Frame(1.0f / 60.0f);  // the controller's first refresh
  }

  Node* BuildLineTemplate() {
    Node* row = engine.TemplateRoot().CreateChild("Line");
    row->AddComponent<UIRect>();
    auto* line = row->AddComponent<UpgradeLine>();
    Node* unlock = row->CreateChild("Unlock");
    line->unlockHolder = unlock;
    line->lockHolder = row->CreateChild("Lock");
    line->upgradeImg = AddImage(unlock, "Icon", {96.0f, 96.0f});
    line->title = AddText(unlock, "Title");
    line->levelTxt = AddText(unlock, "Level");
    line->description = AddText(unlock, "Description");
    // The button sits under the unlocked content, so switching that content off hides it too.
    Node* buy = unlock->CreateChild("Buy");
    buy->AddComponent<UIRect>();
    buy->AddComponent<Image>();
    line->buyBtn = buy->AddComponent<Button>();
    line->amountTxt = AddText(buy, "Amount");
    return row;
  }

  void Open() {
    windows->ShowUpgradePanel();
    engine.Frame(1.0f / 60.0f);
  }
  // Rows are indexed by the model's number. at() throws if the row has not been built, instead of
  // reading past the end.
  UpgradeLine& Row(UpgradeModel model) { return *upgrades->lines.at(static_cast<size_t>(model)); }
  // Both halves must agree: the lock content is on and the unlocked content is off.
  static bool IsLocked(const UpgradeLine& row) { return row.lockHolder->IsActive() && !row.unlockHolder->IsActive(); }
};
