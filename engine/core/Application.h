#pragma once
#include <functional>
#include <string>

// Process-wide platform settings the game reads and sets.
struct Application {
  static inline std::string persistentDataPath;  // where saves and logs live, no trailing "/"
  static inline std::string contentPath;         // content/ folder with scenes and tables
  static inline int targetFrameRate = -1;        // -1: the platform default
  static inline int vSyncCount = 1;
  static inline bool quitRequested = false;
  static inline int exitCode = 0;                // what the program returns after quitting

  // Installed by the window build; headless runs only log the request.
  static inline std::function<void(const std::string& file)> screenshotHandler;
  static void CaptureScreenshot(const std::string& file);
  static void Quit() { quitRequested = true; }
};

// The screen (or window) size in pixels.
struct Screen {
  static inline int width = 540;
  static inline int height = 960;
};
