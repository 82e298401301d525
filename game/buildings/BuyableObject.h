#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class WorldText;

// Something the player buys in the world: a land plot or a building. Its price is paid down
// in instalments at a payment spot, and the remaining price is kept in GameMaster::buildings
// under a key made of the base name and the rounded local x and z (or under `saveKey` when
// the scene names one), so a half-paid object resumes where it stopped. Closed (`offMode`) while a price remains, open (`onMode`) at 0.
//
// Build it inactive and set the scene data before activating it: creation restores the
// saved price from the fields it finds.
class BuyableObject : public Component {
  PEL_COMPONENT(BuyableObject, Component)

  std::string buildingName;  // the base name from the scene; the save key after creation
  // An explicit save key, kept as it is: lets an object move without losing its progress.
  // Empty: the key is made of `buildingName` and the local position.
  std::string saveKey;
  int coinToOpen = 0;        // the remaining price; 0 means open
  int startCoinToOpen = 0;   // the full price, from the scene
  Ref<Node> onMode;          // the open look
  Ref<Node> offMode;         // the closed look
  Ref<WorldText> countTxt;   // the price label, may be absent

  // Restores the saved price; not overridden.
  void Awake() final;

  // Shows the look for the current state; true when nothing remains to pay. `_new` runs the
  // opening effects of the kind, on every call that finds it open: pass true only from a
  // payment event.
  virtual bool CanOpenNow(bool _new);
  virtual void SpendCoinToOpen(int _count);  // remaining := max(0, remaining - _count); no save
  virtual void SetCorns() {}
  virtual void SetText();  // "$0", or "$" and the abbreviated remaining price
  virtual void CheckRank() {}

  // Writes the remaining price into GameMaster::buildings and the save file.
  void Save();
  // Only into GameMaster::buildings: the next save of any kind writes it with the rest.
  void StorePrice();

  // The key a base name and a local position are saved under: "Ground_12_-8" for
  // (12.4, 0, -7.6); halves round to the even neighbour.
  static std::string SaveKey(const std::string& baseName, float x, float z);

  void Reflect(FieldVisitor& v) override;
  std::optional<SceneDataProblem> CheckSceneData() override;  // prices of 0 or more

 protected:
  bool ShowLook();       // the look for the current state; true when open
  void ReportOpening();  // the "Open_" analytics event with the save key
};
