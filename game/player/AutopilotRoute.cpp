// The autopilot's way over the walk areas: the ground it sees, and while it carries corn to
// pay a corn spot with, the sell pads it keeps off (stepping on one sells the corn it came
// to pay with).
#include <vector>

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/buildings/Trigger_Open_Corn.h"
#include "game/harvest/StorageScript.h"
#include "game/player/Autopilot.h"
#include "game/player/PlayerMovement.h"
#include "game/player/WalkArea.h"
#include "game/state/FarmIndex.h"

namespace {

constexpr float bodyHalfWidth = 0.45f;  // without a box trigger of its own, the walker's reach past its centre

const Collider* TriggerOf(const Node& node) {
  for (const auto& c : node.Components())
    if (auto* volume = dynamic_cast<const Collider*>(c.get()); volume && volume->IsTrigger()) return volume;
  return nullptr;
}

// What the walker's own trigger reaches past its centre, along x and z: from its box as
// drawn, not its bounds in the world, which grow and shrink as the walker turns (the ground
// would change every frame).
glm::vec2 Reach(const Node& walker) {
  const auto* box = dynamic_cast<const BoxCollider*>(TriggerOf(walker));
  if (!box) return glm::vec2(bodyHalfWidth);
  const glm::vec3 half = 0.5f * box->Size() * walker.LossyScale();
  return {half.x, half.z};
}

}  // namespace

std::vector<WalkRoute::Rect> Autopilot::SellPads(const FarmIndex& seen, const Node& walker) {
  const glm::vec2 reach = Reach(walker);
  std::vector<WalkRoute::Rect> pads;
  for (const StorageScript* storage : seen.All<StorageScript>())
    if (const Collider* pad = TriggerOf(*storage->node)) {
      const Aabb b = pad->Bounds();
      pads.push_back({glm::vec2(b.min.x, b.min.z) - reach, glm::vec2(b.max.x, b.max.z) + reach});
    }
  return pads;
}

glm::vec3 Autopilot::Waypoint(const FarmIndex& seen, const PlayerMovement& player, const glm::vec3& to) {
  WalkRoute::Ground ground = WalkRoute::Of(seen.All<WalkArea>());
  if (goal == Goal::spot && target && target->GetComponent<Trigger_Open_Corn>())
    ground.avoid = SellPads(seen, *player.node);
  const glm::vec3 from = player.node->Position();
  const glm::vec2 next = route.Next(ground, {from.x, from.z}, {to.x, to.z});
  return {next.x, from.y, next.y};
}
