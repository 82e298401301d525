#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Process-wide platform settings the game reads and sets.
struct Application {
  static inline std::string persistentDataPath;  // where saves and logs live, no trailing "/"
  static inline std::string contentPath;         // content/ folder with scenes and tables
  static inline int targetFrameRate = -1;        // -1: the platform default
  static inline int vSyncCount = 1;             // display refreshes per frame; 0 lets targetFrameRate pace
  static inline bool quitRequested = false;
  static inline int exitCode = 0;                // what the program returns after quitting

  // Installed by the window build; headless runs only log the request.
  static inline std::function<void(const std::string& file)> screenshotHandler;
  static void CaptureScreenshot(const std::string& file);
  static void Quit() { quitRequested = true; }

  // Handlers run once when the program ends, by quitting or at a frame limit, while the
  // engine still exists (the game saves here). A component removes its handler when it goes.
  static int AddQuitHandler(std::function<void()> handler);  // returns the id to remove it by
  static void RemoveQuitHandler(int id);
  static void NotifyQuit();  // the main loop's last act: runs every handler, then forgets them
  // Runs every handler and keeps them: a program sent to the background (a hidden browser
  // tab, a phone's home button) may be ended without another word.
  static void NotifyPause();

 private:
  static inline std::vector<std::pair<int, std::function<void()>>> quitHandlers;
  static inline int nextQuitHandler = 1;
};

// The screen (or window) size in pixels.
struct Screen {
  static inline int width = 540;
  static inline int height = 960;
};
