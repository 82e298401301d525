#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Animator;
class Grid3DLocal;
class Rigidbody;

// The cart parked by its house. Corn the player carries into its loading volume is loaded;
// 2 s after the last piece it drives the route `positions` out, sells the whole load at the
// last waypoint (saved at once), drives back faster and parks at waypoint 0 again.
// Its node carries a kinematic body, an Animator with states "Idle" and "Walking", and the
// loading trigger volume.
//
// The corn leaves the player's carried count as it is loaded, so the value of the load on
// its way is kept in GameMaster::cartLoads (a saved value of its own) under `loadKey` until the
// sale: a run that ends mid-trip loses nothing, and the next start credits that load's money
// on creation.
class CartScript : public Component {
  PEL_COMPONENT(CartScript, Component)

  std::vector<Ref<Node>> positions;  // the route: 0 is the parking place, the last the market
  Ref<Node> target;                  // the waypoint being driven to; absent while parked
  std::vector<Ref<Node>> tiers;      // the wheels
  float speed = 1.0f;                // cruising speed: 7 out, 11 back
  float tmpSpeed = 1.0f;             // current speed, eased toward speed or 0
  float rotSpeed = 10.0f;            // turning rate
  std::vector<Ref<Node>> cornTransforms;  // the loaded corn, children of box's node
  Ref<Grid3DLocal> box;              // lays the load out
  Ref<Rigidbody> rb;                 // driven through its velocity
  Ref<Animator> anim;                // "Idle" and "Walking"
  int amount = 0;                    // money value of the load
  int currentPos = 0;                // index of the current waypoint; 0 while parked
  bool readyToGo = false;            // loaded and on the trip
  bool backToHouse = false;          // returning after the sale
  float walkTimer = 0.0f;            // seconds since a piece was last loaded
  float multiTimer = 0.0f;           // seconds since the player last entered
  Ref<Node> smoke;                   // exhaust, shown only while driving

  static constexpr float outSpeed = 7.0f;
  static constexpr float backSpeed = 11.0f;
  static constexpr float departSeconds = 2.0f;  // the wait after the last piece
  static constexpr float reachDistance = 1.0f;

  void Awake() override;  // the load's save key; credits a load the last run left on its way
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;  // loading
  void FixedUpdate() override;                   // driving
  void LateUpdate() override;                    // keeps the cart upright

  void NextTarget();
  void PreviousTarget();
  void Default();  // parks at waypoint 0, facing as it faces
  void SellAll();
  void Done();     // ends the trip at once: sells and turns back
  void SetTarget(Node* _target);
  const std::string& LoadKey() const { return loadKey; }

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  void Load(Node& playerNode, float dt);
  void Drive(float dt);
  void Cruise(float dt);  // more than 2 s after the last piece
  void Turn(float dt);
  void ShowSmoke(bool shown);
  std::string loadKey;
};
