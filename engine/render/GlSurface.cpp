/*
 * Describes the current GL context from its version and renderer strings, and spots a CPU renderer
 * by searching the renderer string for known names.
 */
#include "engine/render/GlSurface.h"

#include "engine/render/Gl.h"

namespace {

std::string GlText(GLenum name) {
  // glGetString returns null on an error, and std::string must not be built from null.
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return std::string(s ? s : "?");
}

}  // namespace

std::string GlDescription() { return GlText(GL_VERSION) + " (" + GlText(GL_RENDERER) + ")"; }

bool GlIsSoftware() {
  const std::string renderer = GlText(GL_RENDERER);
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
    if (renderer.find(cpu) != std::string::npos) return true;
  return false;
}
