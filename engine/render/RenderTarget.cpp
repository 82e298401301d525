/*
 * Owns the renderbuffers and framebuffers a frame is drawn into, and moves the finished picture on
 * to the window or to memory. Prepare builds a plain image and, where it can, a multisampled one
 * beside it; the order for a frame is then Prepare, BeginDrawing, Resolve, and Present or
 * ReadPixels, which read the plain image. A zero msaaFbo means drawing goes straight into the
 * plain image. The destructor makes GL calls, so the context must still be current then.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

namespace {

GLuint MakeRenderbuffer(GLenum format, glm::ivec2 size, int samples) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
  else glRenderbufferStorage(GL_RENDERBUFFER, format, size.x, size.y);
  return rb;
}

GLuint MakeFramebuffer(GLuint color, GLuint depth) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return fbo;
}

bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

void DeleteTarget(GLuint& fbo, GLuint& color, GLuint& depth) {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (color) glDeleteRenderbuffers(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  // Zeroed names make a second call do nothing, so Release may run on images that were never made
  // or are already gone.
  fbo = color = depth = 0;
}

}  // namespace

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  DeleteTarget(resolveFbo, resolveColor, resolveDepth);
  DeleteTarget(msaaFbo, msaaColor, msaaDepth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTarget::Prepare(glm::ivec2 wanted, int wantedSamples) {
  // A zero size would leave the framebuffer incomplete, so 0 by 0 becomes 1 by 1.
  wanted = glm::max(wanted, glm::ivec2(1));
  // Compares the samples asked for, not those obtained: asking for 8 where the driver stops at 4
  // leaves samples at 4, and comparing that would rebuild the images on each call. A zero
  // resolveFbo after a failure forces another try.
  if (wanted == size && resolveFbo && wantedSamples == requestedSamples) return true;
  Release();
  size = wanted;
  requestedSamples = wantedSamples;
  samples = 0;
  if (!MakeResolveImage()) return false;
  if (wantedSamples > 0) MakeMultisampledImage(wantedSamples);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

bool RenderTarget::MakeResolveImage() {
  resolveColor = MakeRenderbuffer(GL_RGBA8, size, 0);
  resolveDepth = MakeRenderbuffer(GL_DEPTH_COMPONENT24, size, 0);
  resolveFbo = MakeFramebuffer(resolveColor, resolveDepth);
  if (Complete()) return true;
  DeleteTarget(resolveFbo, resolveColor, resolveDepth);
  return false;
}

// A driver with fewer samples gets its maximum; one without any keeps the plain image.
bool RenderTarget::MakeMultisampledImage(int wanted) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int count = std::min(wanted, static_cast<int>(maxSamples));
  // One sample smooths nothing, so below 2 the plain image is drawn into directly; Prepare ignores
  // this result and still succeeds.
  if (count < 2) return false;
  msaaColor = MakeRenderbuffer(GL_RGBA8, size, count);
  msaaDepth = MakeRenderbuffer(GL_DEPTH_COMPONENT24, size, count);
  msaaFbo = MakeFramebuffer(msaaColor, msaaDepth);
  if (!Complete()) {
    DeleteTarget(msaaFbo, msaaColor, msaaDepth);
    return false;
  }
  samples = count;
  return true;
}

void RenderTarget::BeginDrawing() {
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo ? msaaFbo : resolveFbo);
  glViewport(0, 0, size.x, size.y);
}

void RenderTarget::Resolve() {
  if (!msaaFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
  // Resolving samples can't scale, so both rectangles are the same size. Depth is not copied.
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::Present(glm::ivec2 windowSize) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const GLenum filter = windowSize == size ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> RenderTarget::ReadPixels() const {
  std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return pixels;
}
