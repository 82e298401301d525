#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/buildings/PaymentVisit.h"

class BuyableObject;

// A payment spot that drains the player's money into its object's remaining price while the
// player stands in it, in batches that double every 0.4 s, until the object opens. From
// then on it ignores the player. Its object's price label must be present: the money
// flies to it.
//
// Every payment lowers the stored price at once (GameMaster::buildings), so the save that
// SpendCoin writes holds the money and the price together; leaving the spot writes the file
// once more if anything was paid since the object was last saved.
class Trigger_Open : public Component {
  PEL_COMPONENT(Trigger_Open, Component)

  Ref<BuyableObject> mainBuilding;  // the object being paid
  Ref<Node> arrow;                  // hidden while the player stands here; may be absent

  static constexpr float doublingSeconds = 0.4f;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  int Multi() const { return visit.Multi(); }   // the current batch, in money units
  bool IsDone() const { return visit.IsDone(); }  // the object has opened

  void Reflect(FieldVisitor& v) override;

 private:
  bool Pay();  // one payment step; false when nothing could be paid
  PaymentVisit visit;
};
