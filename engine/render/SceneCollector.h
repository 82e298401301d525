#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/math/Frustum.h"

class Engine;
class Node;
class MeshRenderer;
class ParticleBurst;
class DrawnPoses;

// When copies are small enough on screen to take the coarse version of their mesh.
struct DetailRule {
  glm::vec3 eye{0.0f};
  float pixelsPerUnit = 0.0f;  // across, for a unit one unit from the eye; 0: always full detail
  float coarseBelow = 24.0f;   // pixels across the bounding sphere
};

// Walks the active scene once per frame and sorts what it finds into a DrawList: mesh
// renderers and particles into one batch per mesh, water planes, and blob
// shadows laid on the ground below every renderer that casts one. No GL here.
class SceneCollector {
 public:
  struct MeshInfo {
    float radius = 0.87f;          // bounding sphere around the mesh origin
    glm::vec3 halfExtents{0.5f};   // bounding box
    std::string lowDetail;         // the coarse version's name; empty if there is none
  };
  void Collect(Engine& engine, const Frustum& frustum, DrawList& out, const DetailRule& detail = {});
  const MeshInfo& Info(const std::string& mesh);  // unknown names get the box's
  // The mesh a renderer is drawn with: its own, or "box" (logged once) for an unknown name.
  const std::string& ResolveMesh(const MeshRenderer& renderer);

 private:
  void Visit(const Node& node, const glm::mat4& parentWorld);
  void AddRenderer(const MeshRenderer& renderer, const glm::mat4& world);
  void AddParticles(const ParticleBurst& burst);
  void AddWater(const MeshRenderer& renderer, const glm::mat4& world);
  const std::string& DetailFor(const std::string& mesh, const MeshInfo& info, const glm::vec3& centre,
                               float radius) const;
  void LayShadows();
  bool GroundBelow(const DrawList::Caster& caster, float& groundY) const;

  std::unordered_map<std::string, MeshInfo> infos;
  std::unordered_set<std::string> warned;
  const Frustum* frustum = nullptr;
  const DrawnPoses* poses = nullptr;  // nodes moved in fixed steps are drawn between steps
  DetailRule rule;
  DrawList* list = nullptr;
};
