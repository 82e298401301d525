/*
 * Draws a frame into an off-screen image and copies it to the window on request. Render and
 * Capture share DrawInto but use separate images and sample counts, so a screenshot leaves the
 * played image alone. Within a frame the order is world, labels, canvases, then Resolve, which
 * must come before Present or ReadPixels can use the result.
 */
#include "engine/render/Renderer.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "engine/view/ScreenLayout.h"

namespace {

// Looking down 40 degrees from 61 units back, as the game's camera rig does by default.
View DefaultView(glm::ivec2 size) {
  View v;
  const glm::quat rotation = Mathf::FromEuler({40.0f, 0.0f, 0.0f});
  v.eye = rotation * glm::vec3(0.0f, 0.0f, -61.0f);
  const glm::mat4 world = glm::translate(glm::mat4(1.0f), v.eye) * glm::mat4_cast(rotation);
  // The camera looks along its own +z but OpenGL's along -z, hence the flip: the world origin, 61
  // ahead of the eye, ends up at z = -61.
  v.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
  v.projection = glm::perspective(glm::radians(60.0f), float(size.x) / float(size.y), 0.3f, 1000.0f);
  return v;
}

}  // namespace

bool Renderer::Init(bool es, const Settings& wanted, std::string* error) {
  settings = wanted;
  // A failure in the scene skips the interface, so error keeps the first reason.
  return scene.Init(es, error) && ui.Init(es, error);
}

// The camera at its drawn pose (DrawnPoses), as the screen layout places labels from it.
View Renderer::MakeView(glm::ivec2 size) {
  if (std::optional<View> drawn = View::OfMainCamera(size)) return *drawn;
  static bool told = false;
  if (!told) Debug::Log("no active camera; drawing from the default view");
  told = true;
  View v = DefaultView(size);
  v.viewProjection = v.projection * v.view;
  v.size = size;
  return v;
}

void Renderer::Render(Engine& engine, glm::ivec2 size, float seconds, const std::vector<std::string>& overlayLines) {
  DrawInto(target, settings.samples, engine, size, seconds, overlayLines);
}

std::vector<uint8_t> Renderer::Capture(Engine& engine, glm::ivec2 size, float seconds) {
  // DrawInto overwrites stats, so the played frame's numbers are put aside and restored.
  const DrawStats played = stats;
  DrawInto(captureTarget, settings.captureSamples, engine, size, seconds, {});
  stats = played;
  return captureTarget.ReadPixels();
}

void Renderer::DrawInto(RenderTarget& image, int samples, Engine& engine, glm::ivec2 size, float seconds,
                        const std::vector<std::string>& overlayLines) {
  stats = {};
  if (!image.Prepare(size, samples)) {
    if (!imageFailureTold) Debug::LogError(fmt::format("cannot make a {}x{} image to draw into", size.x, size.y));
    imageFailureTold = true;
    return;
  }
  image.BeginDrawing();
  const View view = MakeView(size);
  glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.Draw(engine, view, seconds, stats);
  // Labels are placed from the same view as the world, so they line up with what was just drawn.
  if (const ScreenLayout* layout = ScreenLayout::Get()) ui.DrawLabels(layout->Labels(view), size, stats);
  ui.DrawCanvases(size, overlayLines, stats);
  image.Resolve();
  ReportGlError();
}

// Once: a driver that refuses a call keeps refusing it every frame.
void Renderer::ReportGlError() {
  // GL holds an error until it is read, so one raised before this frame's drawing can show up here
  // too.
  const GLenum error = glGetError();
  if (error == GL_NO_ERROR || glErrorTold) return;
  Debug::LogError(fmt::format("OpenGL reported error 0x{:04x} while drawing a frame", error));
  glErrorTold = true;
}

void Renderer::Present(glm::ivec2 windowSize) { target.Present(windowSize); }
