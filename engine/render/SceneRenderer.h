#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/DrawStats.h"
#include "engine/render/GlShader.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/View.h"

class Engine;

// Draws the 3D world: one instanced call per mesh for the solid things, then water, blob
// shadows and whatever is see-through. The light is fixed: a warm sun from behind the
// camera's left shoulder over a sky-and-ground ambient, with a faint rim.
class SceneRenderer {
 public:
  bool Init(bool es, std::string* error);
  void Draw(Engine& engine, const View& view, float seconds, DrawStats& stats);
  const DrawList& LastDrawList() const { return list; }

 private:
  GpuMesh& Mesh(const std::string& name);
  void SetLight(const GlShader& shader, const View& view) const;
  static void SortFarToNear(std::vector<Instance>& instances, const glm::vec3& eye);
  void DrawBatches(const View& view, bool transparent, DrawStats& stats);
  void DrawShadows(const View& view, DrawStats& stats);
  void DrawSilhouettes(const View& view, DrawStats& stats);
  void DrawWater(const View& view, float seconds, DrawStats& stats);

  GlShader lit, shadow, water;
  std::unordered_map<std::string, std::unique_ptr<GpuMesh>> meshes;
  SceneCollector collector;
  DrawList list;
};
