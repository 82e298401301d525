#pragma once
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Instance.h"

// Everything one frame draws in 3D, gathered from the scene before any GL call. The
// batches keep their storage from frame to frame.
struct DrawList {
  struct Batch {
    std::vector<Instance> opaque;
    std::vector<Instance> transparent;
    std::vector<Instance> silhouettes;  // see-through renderers again, in the silhouette's colour
  };
  struct Water {
    glm::mat4 model{1.0f};
    glm::vec4 shallow{0.3f, 0.7f, 0.9f, 1.0f};
    glm::vec4 deep{0.1f, 0.4f, 0.7f, 1.0f};
    glm::vec4 foam{1.0f};
  };
  struct Ground {
    glm::vec3 min, max;  // world bounds of a renderer tagged "ground"
  };
  struct Caster {
    glm::vec3 centre;
    glm::vec3 halfSize;  // world bounds around the centre
  };

  std::unordered_map<std::string, Batch> batches;  // by mesh name
  std::vector<Water> water;
  std::vector<Ground> grounds;
  std::vector<Caster> casters;
  std::vector<Instance> shadows;

  void Clear();
  size_t InstanceCount() const;
};
