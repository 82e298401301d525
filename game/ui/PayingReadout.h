#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

class BuyableObject;
class Image;
class ParticleBurst;
class Text;

// The price being paid, shown large on the HUD while the player stands on a payment spot,
// where neither the farmer nor his stack can cover it. It counts down with every payment
// step (each change pops the number), and when the object opens it says so, a burst goes
// off over the spot and the readout leaves after `openedSeconds`.
class PayingReadout : public Component {
  PEL_COMPONENT(PayingReadout, Component)

  static inline PayingReadout* _instance = nullptr;  // registered on creation

  Ref<Node> panel;            // shown while a price is watched
  Ref<Text> priceTxt;         // the remaining price
  Ref<Image> picture;         // what is paid with
  Ref<ParticleBurst> burst;   // played over the spot when its object opens; may be absent
  std::string moneySprite = "coin";
  std::string cornSprite = "icon_corn";
  std::string openedText = "OPEN!";
  float openedSeconds = 1.2f;  // seconds of scaled time the opening stays on screen

  void Awake() override { _instance = this; }
  void OnDestroy() override;
  void Update() override;

  // The player stepped onto `_spot`, which pays `_object` with money or with carried corn.
  void Watch(BuyableObject& _object, Node& _spot, bool _corn);
  void Leave(const BuyableObject& _object);  // the player stepped off its spot
  bool IsWatching() const { return watched.Get() != nullptr; }
  const std::string& Shown() const;  // the text on the readout now

  void Reflect(FieldVisitor& v) override;
  static void ResetStatics() { _instance = nullptr; }  // tests

 private:
  void ShowPrice(int price);
  void Pop();
  void Celebrate();
  void Hide();
  Routine HideLater();

  Ref<BuyableObject> watched;
  glm::vec3 burstAt{0.0f};  // over the spot, taken on entry: an opening ground sinks to rise again
  bool corn = false;
  int shownPrice = -1;
  bool celebrating = false;
};
