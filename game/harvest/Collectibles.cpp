/*
 * Takes a pickup out of physics in two ways: touching ground leaves it lying as a trigger volume,
 * and being collected switches its collider off. Both ways drop the rigid body.
 */
#include "game/harvest/Collectibles.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

PEL_REGISTER_COMPONENT(Collectibles);

namespace {
bool IsGround(const Collider* collider) { return collider && collider->node->CompareTag("ground"); }
}  // namespace

void Collectibles::OnCollisionEnter(Collision& collision) {
  if (IsGround(collision.collider)) Land();
}

// Ground that is itself a trigger volume, or touched by a trigger box, reports here rather than as
// a collision.
void Collectibles::OnTriggerEnter(Collider& other) {
  if (IsGround(&other)) Land();
}

// It stays where it landed and becomes a volume to walk into.
void Collectibles::Land() {
  if (auto* box = node->GetComponent<BoxCollider>()) box->SetTrigger(true);
  if (rb) Destroy(rb.Get());
}

void Collectibles::Collected() {
  if (auto* box = node->GetComponent<BoxCollider>()) box->SetEnabled(false);
  // DogScript reads this flag to drop the pickup from its chase and to avoid collecting it twice.
  done = true;
  if (rb) Destroy(rb.Get());
}

void Collectibles::Reflect(FieldVisitor& v) {
  v.Field("rb", rb);
  v.Field("number", number);
  v.Field("value", value);
  v.Field("done", done);
}
