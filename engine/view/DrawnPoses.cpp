/*
 * Keeps the last two step poses of nodes whose components take fixed updates and blends them for
 * drawing, without writing to the nodes. PhysicsStep shifts the pair along, EndFrame fixes the
 * blend share and picks up moves made between steps, and the matrix queries then read both.
 * Followers are shifted on top of that by their leader's offset between drawn and actual position.
 */
#include "engine/view/DrawnPoses.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

PEL_REGISTER_SYSTEM(DrawnPoses, SystemOrder::drawnPoses);

namespace {

bool StepsItsNode(const Component& component) {
  return (component.CallbackMask() & ComponentCallbacks::fixedUpdate) != 0 && component.node != nullptr;
}

}  // namespace

DrawnPoses* DrawnPoses::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<DrawnPoses>() : nullptr;
}

void DrawnPoses::OnComponentEnabled(Component& component) {
  if (!StepsItsNode(component)) return;
  auto [it, added] = tracks.try_emplace(component.node);
  Track& track = it->second;
  // Several stepping components may share a node: the first seeds the track with the current pose,
  // so there is nothing to blend yet, and the last one disabled removes it.
  ++track.users;
  if (!added) return;
  track.previousPosition = track.lastPosition = component.node->LocalPosition();
  track.previousRotation = track.lastRotation = component.node->LocalRotation();
}

void DrawnPoses::OnComponentDisabled(Component& component) {
  if (!StepsItsNode(component)) return;
  auto it = tracks.find(component.node);
  if (it != tracks.end() && --it->second.users <= 0) tracks.erase(it);
}

void DrawnPoses::OnNodeDestroyed(Node& node) { tracks.erase(&node); }

void DrawnPoses::PhysicsStep() {
  for (auto& [node, track] : tracks) {
    track.previousPosition = track.lastPosition;
    track.previousRotation = track.lastRotation;
    track.lastPosition = node->LocalPosition();
    track.lastRotation = node->LocalRotation();
  }
}

// A node moved between steps (placed by game code, a tween) is drawn where it was put, and
// the next step starts from there.
void DrawnPoses::EndFrame() {
  if (Engine* engine = Engine::Current()) share = engine->FixedStepShare();
  for (auto& [node, track] : tracks) {
    // Setting both ends to the new place stops the blend from sweeping across the jump. Position
    // and rotation are checked apart, so turning a node does not cut short its blended movement.
    if (node->LocalPosition() != track.lastPosition)
      track.previousPosition = track.lastPosition = node->LocalPosition();
    if (node->LocalRotation() != track.lastRotation)
      track.previousRotation = track.lastRotation = node->LocalRotation();
  }
  std::erase_if(followers, [](const Follower& f) { return !f.follower || !f.leader; });
}

void DrawnPoses::Follow(Node& follower, Node* leader) {
  // Dropping the old entry first leaves a follower with at most one leader, which lets FollowShift
  // stop at its first match.
  std::erase_if(followers, [&](const Follower& f) { return f.follower.Get() == &follower; });
  if (leader) followers.push_back({Ref<Node>(&follower), Ref<Node>(leader)});
}

glm::mat4 DrawnPoses::DrawnLocal(const Node& node) const {
  auto it = tracks.find(&node);
  if (it == tracks.end()) return node.LocalMatrix();
  const Track& track = it->second;
  const bool stillAtStep = node.LocalPosition() == track.lastPosition;
  // With x going from 2 to 6 and a share of 0.25, the node is drawn at 3. If it has moved since
  // the step, its live position is used. Scale is never blended.
  const glm::vec3 position = stillAtStep ? glm::mix(track.previousPosition, track.lastPosition, share) : node.LocalPosition();
  const glm::quat rotation = node.LocalRotation() == track.lastRotation
                                 ? glm::slerp(track.previousRotation, track.lastRotation, share)
                                 : node.LocalRotation();
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), node.LocalScale());
}

// A leader at x 6 drawn at 3 shifts its follower by -3. The leader must not sit below its follower
// or follow it in turn, because its drawn position is computed through its own parents and
// leaders.
glm::vec3 DrawnPoses::FollowShift(const Node& node) const {
  for (const Follower& f : followers)
    if (f.follower.Get() == &node && f.leader) return DrawnPosition(*f.leader) - f.leader->Position();
  return glm::vec3(0.0f);
}

glm::mat4 DrawnPoses::WorldOf(const Node& node, const glm::mat4& parentDrawnWorld) const {
  if (tracks.empty() && followers.empty()) return parentDrawnWorld * node.LocalMatrix();
  const glm::mat4 world = parentDrawnWorld * DrawnLocal(node);
  if (followers.empty()) return world;
  // Multiplied from the left, so the shift is in world space, untouched by the node's or its
  // parents' rotation and scale.
  return glm::translate(glm::mat4(1.0f), FollowShift(node)) * world;
}

glm::mat4 DrawnPoses::DrawnWorld(const Node& node) const {
  const Node* parent = node.GetParent();
  const glm::mat4 parentWorld = parent ? DrawnWorld(*parent) : glm::mat4(1.0f);
  return WorldOf(node, parentWorld);
}
