/*
 * Draws the world in passes whose order matters, from the list its collector refills at the start
 * of Draw. Solid batches come first and fill the depth buffer; water follows, blended but still
 * writing depth; then shadows, see-through batches and silhouettes test against that depth without
 * changing it. Meshes are made on first use and kept by name. Draw expects a current GL context
 * and an image already cleared.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/render/Primitives.h"
#include "engine/render/Shaders.h"

namespace {

// Points from the surface toward the sun, as the shaders' dot products with the normal expect.
const glm::vec3 toSun = glm::normalize(glm::vec3(-0.4f, 0.85f, -0.45f));
const glm::vec3 sunColor{0.62f, 0.6f, 0.55f};
const glm::vec3 skyAmbient{0.56f, 0.6f, 0.66f};
const glm::vec3 groundAmbient{0.38f, 0.36f, 0.33f};
const glm::vec2 fogRange{90.0f, 260.0f};

}  // namespace

bool SceneRenderer::Init(bool es, std::string* error) {
  return lit.Build("lit", Shaders::instancedVertex, Shaders::litFragment, es, error) &&
         shadow.Build("shadow", Shaders::instancedVertex, Shaders::shadowFragment, es, error) &&
         water.Build("water", Shaders::waterVertex, Shaders::waterFragment, es, error);
}

GpuMesh& SceneRenderer::Mesh(const std::string& name) {
  auto it = meshes.find(name);
  if (it != meshes.end()) return *it->second;
  const auto data = Primitives::ByName(name);
  auto mesh = std::make_unique<GpuMesh>(data ? *data : Primitives::Box());
  return *meshes.emplace(name, std::move(mesh)).first->second;
}

void SceneRenderer::Draw(Engine& engine, const View& view, float seconds, DrawStats& stats) {
  // A unit sphere one unit away spans projection[1][1] half-heights of the image.
  const DetailRule detail{view.eye, view.projection[1][1] * float(view.size.y) * 0.5f};
  collector.Collect(engine, Frustum(view.viewProjection), list, detail);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the world is left-handed, so outward faces wind clockwise on screen
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawBatches(view, false, stats);
  glEnable(GL_BLEND);
  // Alpha has its own factors so the image stays opaque: 0.5 drawn over 1 gives 0.5 + 1 * 0.5 = 1,
  // where the colour factors would give 0.75 and leave see-through patches in an image read back
  // as RGBA.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawWater(view, seconds, stats);
  // With depth writes on, overlapping blobs and see-through copies could hide one another instead
  // of blending.
  glDepthMask(GL_FALSE);
  DrawShadows(view, stats);
  DrawBatches(view, true, stats);
  DrawSilhouettes(view, stats);
  // A depth clear obeys this mask, so leaving it off would keep the next frame's clear from
  // resetting depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Only where something nearer hides them: a carrier stays in sight behind its own load.
void SceneRenderer::DrawSilhouettes(const View& view, DrawStats& stats) {
  // The reversed test passes only fragments that lie behind the depth already stored, so this must
  // run after the solid and water passes.
  glDepthFunc(GL_GREATER);
  lit.Use();
  SetLight(lit, view);
  for (auto& [name, batch] : list.batches) {
    if (batch.silhouettes.empty()) continue;
    const size_t triangles = Mesh(name).Draw(batch.silhouettes.data(), batch.silhouettes.size());
    stats.Add(batch.silhouettes.size(), triangles);
  }
  glDepthFunc(GL_LEQUAL);
}

void SceneRenderer::SetLight(const GlShader& shader, const View& view) const {
  shader.Set("uViewProj", view.viewProjection);
  shader.Set("uLightDir", toSun);
  shader.Set("uLightColor", sunColor);
  shader.Set("uSkyAmbient", skyAmbient);
  shader.Set("uGroundAmbient", groundAmbient);
  shader.Set("uCameraPos", view.eye);
  shader.Set("uFogColor", glm::vec3(view.background));
  shader.Set("uFogRange", fogRange);
}

// See-through copies go far to near, so each blends over what lies behind it.
void SceneRenderer::SortFarToNear(std::vector<Instance>& instances, const glm::vec3& eye) {
  // Squared distance gives the same order without the root. Only copies within one batch are
  // sorted; the batches themselves follow the container's order.
  auto distance = [&](const Instance& i) {
    const glm::vec3 d = glm::vec3(i.model[3]) - eye;
    return glm::dot(d, d);
  };
  std::sort(instances.begin(), instances.end(),
            [&](const Instance& a, const Instance& b) { return distance(a) > distance(b); });
}

void SceneRenderer::DrawBatches(const View& view, bool transparent, DrawStats& stats) {
  lit.Use();
  SetLight(lit, view);
  for (auto& [name, batch] : list.batches) {
    auto& instances = transparent ? batch.transparent : batch.opaque;
    if (instances.empty()) continue;
    if (transparent) SortFarToNear(instances, view.eye);
    const size_t triangles = Mesh(name).Draw(instances.data(), instances.size());
    stats.Add(instances.size(), triangles);
  }
}

void SceneRenderer::DrawShadows(const View& view, DrawStats& stats) {
  if (list.shadows.empty()) return;
  shadow.Use();
  shadow.Set("uViewProj", view.viewProjection);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the blobs toward the viewer in depth, on top of their small lift, so they don't flicker
  // against the ground far away.
  glPolygonOffset(-1.0f, -2.0f);
  const size_t triangles = Mesh("plane").Draw(list.shadows.data(), list.shadows.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  stats.Add(list.shadows.size(), triangles);
}

void SceneRenderer::DrawWater(const View& view, float seconds, DrawStats& stats) {
  if (list.water.empty()) return;
  water.Use();
  water.Set("uViewProj", view.viewProjection);
  water.Set("uTime", seconds);
  water.Set("uCameraPos", view.eye);
  water.Set("uLightDir", toSun);
  GpuMesh& plane = Mesh("water");
  for (const DrawList::Water& w : list.water) {
    water.Set("uModel", w.model);
    water.Set("uShallow", w.shallow);
    water.Set("uDeep", w.deep);
    water.Set("uFoam", w.foam);
    // Draw wants an instance, but the water vertex shader takes its matrix from uModel and reads
    // no instance attributes.
    const Instance one{w.model, w.shallow};
    stats.Add(1, plane.Draw(&one, 1));
  }
}
