#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

// One keyframed property of one node below an animator: local position, local rotation
// (Euler degrees, interpolated angle by angle) or local scale. Values between keys are
// linear; before the first key the first value holds, after the last key the last.
struct TransformTrack {
  enum class Property { position, rotation, scale };
  struct Key {
    float time = 0.0f;  // seconds from the clip's start
    glm::vec3 value{0.0f};
  };

  std::string path;  // relative to the animator's node ("Body/ArmL"); "" is the node itself
  Property property = Property::position;
  std::vector<Key> keys;  // sorted by time, at least one

  glm::vec3 Sample(float seconds) const;
};
