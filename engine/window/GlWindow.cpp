/*
 * Owns an SDL window and its OpenGL context. Open tries ES 3.0 first where the settings allow it,
 * then 3.3 core, and reads the context's description only once one is current. Close undoes
 * whatever was reached, so it serves a failed Open as well as the destructor.
 */
#include "engine/window/GlWindow.h"

#include <SDL.h>

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(const Settings& settings, std::string* error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
      return false;
    }
    ownsVideo = true;
  }
  if (!(settings.allowEs && TryContext(settings, true)) && !TryContext(settings, false)) {
    if (error) *error = std::string("cannot create an OpenGL ES 3.0 or 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  SetSwapInterval(0);
  description = GlDescription();
  software = GlIsSoftware();
  return true;
}

void GlWindow::SetSwapInterval(int refreshes) {
  if (refreshes == swapInterval || !context) return;
  swapInterval = refreshes;
  // A refused interval is still remembered, so it is not retried each call; the error is cleared
  // so that no later message reports it.
  if (SDL_GL_SetSwapInterval(refreshes) != 0) SDL_ClearError();
}

bool GlWindow::TryContext(const Settings& settings, bool wantEs) {
  // SDL reads these attributes when it creates the window, so each try sets them first and makes a
  // window of its own.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, wantEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, wantEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
  window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                            settings.height, flags);
  if (!window) return false;
  context = SDL_GL_CreateContext(window);
  if (!context) {
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  es = wantEs;
  return true;
}

void GlWindow::Close() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  context = nullptr;
  window = nullptr;
  // No longer equal to 0, so the next Open's SetSwapInterval(0) reaches the new context.
  swapInterval = -1;
  if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  ownsVideo = false;
}

void GlWindow::Swap() {
  if (window) SDL_GL_SwapWindow(window);
}

glm::ivec2 GlWindow::DrawableSize() const {
  int w = 0, h = 0;
  // Pixels, not window units: on a high-density screen at scale 2, an 800 by 600 window gives 1600
  // by 1200.
  if (window) SDL_GL_GetDrawableSize(window, &w, &h);
  return {w, h};
}
