#include "engine/physics/BoxCollider.h"

PEL_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v.Field("size", size);
}
