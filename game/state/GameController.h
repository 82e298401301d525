#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/core/Ref.h"

class LevelController;

// The one component through which money and rank change. It also holds the scene
// references that the rest of the game reaches through `_instance`: the player, the
// movement flag, the corn materials and templates, and the rank-locked buildings.
class GameController : public Component {
  PEL_COMPONENT(GameController, Component)

  static inline GameController* _instance = nullptr;  // set on creation

  std::vector<Ref<LevelController>> worlds;  // every world of the scene
  bool allowToMove = false;            // whether the player handles movement input; the scene sets true
  Ref<Node> mainPlayer;                // the player's node (PlayerMovement on it)
  std::vector<Ref<Material>> materials;  // one surface material per corn kind, by kind number
  Ref<Node> cornPrefab;                // template of a corn pickup
  Ref<Node> cornHolderPrefab;          // template of a corn plot
  // Rank-locked buildings, added and removed by the buildings themselves while their rank
  // lock shows. Each entry is a component that also implements RankLockedBuilding.
  std::vector<Ref<Component>> rankBuildings;

  void Awake() override;  // registers; a saved world that none of `worlds` has becomes 0
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void AddMoney(int _count, bool _save);
  void RefreshMoneyText(bool punch);  // the HUD's balance; `punch` wobbles it
  bool SpendCoin(int _count);  // false, and nothing changes, when the money is short
  void AddRankProgress(int _count);
  void SetRank();
  void CheckRankBuildings();
  // Re-evaluates every world in list order; the one shown is GameMaster::world, not `_num`.
  void SetWorld(int _num);

  // Corn pickups by kind.
  // --- corn creation begins ---
  Node* CreateCorn(int _num);    // a new pickup of kind `_num` at the scene root; the caller places it
  static int CornWorth(int _num) { return _num * 2 + 2; }  // what a pickup of kind `_num` sells for
  int GetMatNumber(int _num) const;  // the material index of a kind: `_num`, or 0 past the list
  // --- corn creation ends ---

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;
  static void ResetStatics();  // tests

 private:
  float saveTimer = 0.0f;  // seconds of frame time since the last autosave
  void DevelopmentShortcuts();
  void KeepAWorldThatExists();
};
