#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/buildings/PaymentVisit.h"

class BuyableObject;

// A payment spot paid with carried corn: while the player stands in it, corn leaves the top
// of the stack (5 at a time while more than 5 are carried, else 1), flies to `pos` and pays
// one unit of the price each, whatever its kind, until the object opens. Corn taken beyond
// what is still owed is lost.
//
// Each payment lowers the stored price at once (GameMaster::buildings) as GetCorn lowers the
// carried count, so any save holds both together; leaving the spot writes the file if
// anything was paid since the object was last saved.
class Trigger_Open_Corn : public Component {
  PEL_COMPONENT(Trigger_Open_Corn, Component)

  Ref<BuyableObject> mainBuilding;  // the object being paid
  Ref<Node> pos;                    // where paid corn flies to

  static constexpr float doublingSeconds = 0.3f;
  static constexpr int bigBatch = 5;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  int Multi() const { return visit.Multi(); }
  bool IsDone() const { return visit.IsDone(); }

  void Reflect(FieldVisitor& v) override;

 private:
  bool Pay();  // one payment step; false when nothing could be paid
  PaymentVisit visit;
};
