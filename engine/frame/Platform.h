#pragma once
#include <string>

#include "engine/frame/FrameDriver.h"

class Engine;

// The platform layer the program is linked with: the SDL window, the web page, or none
// (headless only). Each provides these functions once; the program picks none of it itself.
namespace Platform {

struct WindowSettings {
  int width = 540;  // a window's size; the web page fills the browser's instead
  int height = 960;
  FrameDriver::Settings frames;
};

const char* Name();              // "sdl", "web" or "headless"
std::string DefaultDataDir();    // per-user folder for saves, created; never empty
std::string ExecutableDir();     // folder of the running program; empty when unknown
bool HasDisplay();               // a window can be shown
// Runs the game in a window until it ends and returns its exit code. Returns false with the
// reason, having run nothing, when no window can be opened. On the web it never returns.
bool RunWindow(Engine& engine, const WindowSettings& settings, int* exitCode, std::string* error);

}  // namespace Platform
