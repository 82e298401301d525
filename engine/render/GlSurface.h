#pragma once
#include <string>

#include <glm/glm.hpp>

// A window or canvas with a current OpenGL (ES) context, as the platform layer made it.
class GlSurface {
 public:
  virtual ~GlSurface() = default;

  virtual glm::ivec2 DrawableSize() const = 0;  // pixels; differs from the window size on high-DPI screens
  virtual void Swap() = 0;                      // shows what was drawn into the default framebuffer
  virtual bool IsEs() const = 0;                // an ES (or WebGL2) context, else desktop 3.3 core
  virtual bool IsSoftware() const = 0;          // drawn by the CPU (llvmpipe, SwiftShader and the like)
};

// "OpenGL ES 3.0 Mesa ... (llvmpipe ...)" of the current context, and whether it runs on the
// CPU (llvmpipe, SwiftShader and the like).
std::string GlDescription();
bool GlIsSoftware();
