#pragma once
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class Node;

// Where a frame draws things. Nodes moved in fixed steps (the nodes of components that
// override FixedUpdate) stand still between steps, so a frame that falls between two steps is
// drawn with them placed between their last two step poses, by how far time has run into the
// next step. That lags one step behind and moves evenly at any frame rate. A follower (a
// camera rig on the player) is drawn shifted by as much as its leader's drawn pose is from
// its own, so it follows what is drawn. Only drawing reads these poses: game logic and the
// saved state see the poses the steps left.
class DrawnPoses : public EngineSystem {
 public:
  static DrawnPoses* Get();  // the current engine's, or null

  void PhysicsStep() override;
  void EndFrame() override;
  void OnComponentEnabled(Component& component) override;
  void OnComponentDisabled(Component& component) override;
  void OnNodeDestroyed(Node& node) override;

  // Draws `follower` shifted with `leader` from now on; a null leader ends it.
  void Follow(Node& follower, Node* leader);

  // The node's world matrix as drawn, from its parent's drawn world matrix.
  glm::mat4 WorldOf(const Node& node, const glm::mat4& parentDrawnWorld) const;
  glm::mat4 DrawnWorld(const Node& node) const;  // walks up to the root
  glm::vec3 DrawnPosition(const Node& node) const { return glm::vec3(DrawnWorld(node)[3]); }
  bool IsInterpolated(const Node& node) const { return tracks.count(&node) > 0; }

 private:
  struct Track {
    int users = 0;  // components on the node that step it
    glm::vec3 previousPosition{0.0f}, lastPosition{0.0f};
    glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f}, lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Follower {
    Ref<Node> follower;
    Ref<Node> leader;
  };
  glm::mat4 DrawnLocal(const Node& node) const;
  glm::vec3 FollowShift(const Node& node) const;

  std::unordered_map<const Node*, Track> tracks;
  std::vector<Follower> followers;
  float share = 1.0f;
};
