#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// One world of the map. Its node's trigger volume is the world's entry: the player walking
// in makes the world current (GameMaster::world). Only the current world's content is
// active, and it gives the shared water its colours and position. The node must lie outside
// the world's own content, or hiding the content would hide the entry too.
class LevelController : public Component {
  PEL_COMPONENT(LevelController, Component)

  int worldNumber = 0;                    // compared with GameMaster::world
  Ref<Node> dynamic;                      // the world's content, active only while it is current
  Ref<Node> startGround;                  // where the player starts while this world is current
  glm::vec4 waterColor{0.3f, 0.7f, 0.9f, 1.0f};
  glm::vec4 foamColor{1.0f};
  glm::vec3 waterPos{0.0f};               // world position of the water plane here
  // More content shown and hidden with the world, for nodes that cannot sit under `dynamic`.
  std::vector<Ref<Node>> content;

  void Start() override;  // shows or hides the world; places the player in the current one
  // Ignored until Start has run: physics may step before it and must not override the saved
  // world with wherever the player stood before being placed.
  void OnTriggerEnter(Collider& other) override;

  void SetWorld();
  void SetWaterTheme();

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;

 private:
  void SetContentActive(bool active);
  bool started = false;
};
