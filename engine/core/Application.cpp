#include "engine/core/Application.h"

#include <algorithm>

#include "engine/core/Debug.h"

void Application::CaptureScreenshot(const std::string& file) {
  if (screenshotHandler) {
    screenshotHandler(file);
    return;
  }
  Debug::Log("screenshot skipped (no window): " + file);
}

int Application::AddQuitHandler(std::function<void()> handler) {
  quitHandlers.emplace_back(nextQuitHandler, std::move(handler));
  return nextQuitHandler++;
}

void Application::RemoveQuitHandler(int id) {
  std::erase_if(quitHandlers, [id](const auto& entry) { return entry.first == id; });
}

// A handler may add or remove handlers; only those present at the start run.
void Application::NotifyQuit() {
  auto handlers = std::move(quitHandlers);
  quitHandlers.clear();
  for (auto& [id, handler] : handlers)
    if (handler) handler();
}

void Application::NotifyPause() {
  auto handlers = quitHandlers;  // a handler may change the list while it runs
  for (auto& [id, handler] : handlers)
    if (handler) handler();
}
