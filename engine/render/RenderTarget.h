#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Gl.h"

// The off-screen image a frame is drawn into: multisampled where the driver allows, resolved
// into a plain colour image that is shown in the window and read back for screenshots.
class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes the images `size` pixels big; `samples` 0 draws without multisampling.
  // False when not even the plain image can be made.
  bool Prepare(glm::ivec2 size, int samples);
  void BeginDrawing();  // binds the image the frame is drawn into
  void Resolve();       // turns the samples into the plain image
  void Present(glm::ivec2 windowSize);  // copies the plain image into the window's framebuffer
  std::vector<uint8_t> ReadPixels() const;  // RGBA rows, bottom row first
  glm::ivec2 Size() const { return size; }
  int Samples() const { return samples; }

 private:
  void Release();
  bool MakeResolveImage();
  bool MakeMultisampledImage(int wanted);

  glm::ivec2 size{0};
  int samples = 0;
  int requestedSamples = -1;
  GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
};
