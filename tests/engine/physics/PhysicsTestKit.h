/*
 * Gives the physics tests a shared vocabulary: helpers build nodes with colliders and bodies,
 * Steps advances the engine, and ContactLog records what the physics calls back. A test attaches
 * logs, runs steps, then takes the entries and compares them with an expected list. The log is
 * static, so it outlives an engine and has to be cleared before a test relies on it.
 */
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Writes every physics callback it receives, as "label:Kind:other", to a shared log.
class ContactLog : public Component {
  PEL_COMPONENT(ContactLog, Component)
  std::string label = "log";
  // One list for all instances, which keeps the order of callbacks across different nodes.
  static inline std::vector<std::string> entries;
  static inline Collision lastCollision;

  // Empties the log as it reads, so the next call returns only what came later. lastCollision is
  // left as it is.
  static std::vector<std::string> Take() {
    auto out = entries;
    entries.clear();
    return out;
  }
  // The entries of one label, without the label.
  static std::vector<std::string> Of(const std::vector<std::string>& log, const std::string& who) {
    std::vector<std::string> out;
    // Matches only at the start of an entry. The colon keeps a label "b" from also taking
    // "body:Enter:Zone".
    for (const auto& e : log)
      if (e.rfind(who + ":", 0) == 0) out.push_back(e.substr(who.size() + 1));
    return out;
  }

  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }
  void OnCollisionEnter(Collision& c) override {
    // A copy, so it can be examined after the callback has returned.
    lastCollision = c;
    Note("Collision", *c.collider);
  }

 private:
  void Note(const char* kind, Collider& other) { entries.push_back(label + ":" + kind + ":" + other.node->name); }
};

namespace physics_test {

constexpr float step = 0.02f;  // one frame of this length runs exactly one physics step

// The size is the full width, unlike the half extents of the narrowphase shapes, and the position
// is relative to the parent. Without a call to Body the collider is static.
inline Node* Box(Engine& engine, const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false,
                 Node* parent = nullptr) {
  Node* n = engine.CreateNode(name, parent);
  n->SetLocalPosition(position);
  auto* box = n->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetTrigger(trigger);
  return n;
}

inline Node* Sphere(Engine& engine, const std::string& name, glm::vec3 position, float radius, bool trigger = false) {
  Node* n = engine.CreateNode(name);
  n->SetLocalPosition(position);
  auto* sphere = n->AddComponent<SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetTrigger(trigger);
  return n;
}

// Returns the body so that a caller can set its velocity on the same line.
inline Rigidbody* Body(Node* n, bool kinematic, bool gravity = true) {
  auto* rb = n->AddComponent<Rigidbody>();
  rb->isKinematic = kinematic;
  rb->useGravity = gravity;
  return rb;
}

inline ContactLog* Log(Node* n, const std::string& label) {
  auto* log = n->AddComponent<ContactLog>();
  log->label = label;
  return log;
}

// The floor of the game scenes: a wide box whose top is at y = 0.
inline Node* Ground(Engine& engine, float thickness = 1.0f) {
  // The box stays at unit size and the node's scale gives the real dimensions, so the floor also
  // relies on colliders following scale.
  Node* ground = Box(engine, "Ground", {0, -thickness * 0.5f, 0}, {1, 1, 1});
  ground->tag = "ground";
  ground->SetLocalScale({60, thickness, 60});
  return ground;
}

inline void Steps(Engine& engine, int count) {
  for (int i = 0; i < count; ++i) engine.Frame(step);
}

}  // namespace physics_test
