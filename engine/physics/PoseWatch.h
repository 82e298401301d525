#pragma once
#include <array>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Node;

// Remembers the local placement of a node and of each of its ancestors, so that a collider
// at rest can tell cheaply whether anything moved it: comparing a few numbers per level costs
// far less than building its world transform again.
class PoseWatch {
 public:
  void Capture(const Node& node);
  bool Changed(const Node& node) const;  // moved, rotated, scaled or re-parented since Capture
  bool Reparented(const Node& node) const;  // its chain of ancestors is not the captured one
  bool IsTooDeep() const { return tooDeep; }  // then it counts as moving in every step

 private:
  struct Link {
    const Node* node = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  static constexpr int maxDepth = 8;  // deeper chains are treated as always moving
  uint8_t depth = 0;
  bool tooDeep = true;
  std::array<Link, maxDepth> links;
};
