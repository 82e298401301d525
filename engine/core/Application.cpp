#include "engine/core/Application.h"

#include "engine/core/Debug.h"

void Application::CaptureScreenshot(const std::string& file) {
  if (screenshotHandler) {
    screenshotHandler(file);
    return;
  }
  Debug::Log("screenshot skipped (no window): " + file);
}
