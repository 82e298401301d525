// The screen in --dump-state: "screen" holds the visible world labels and interface elements
// as placed for the last frame at the run's screen size, "camera" the pose that frame is
// drawn from. Rectangles are [x, y, w, h] in pixels from the bottom-left corner.
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/scenefile/StateDump.h"
#include "engine/ui/WorldText.h"
#include "engine/view/DrawnView.h"
#include "engine/view/ScreenLayout.h"

namespace {

using nlohmann::ordered_json;

double Tidy(float v) { return std::round(double(v) * 100.0) / 100.0; }

ordered_json RectJson(const PixelRect& r) {
  return ordered_json::array({Tidy(r.min.x), Tidy(r.min.y), Tidy(r.size.x), Tidy(r.size.y)});
}

glm::ivec2 ScreenSize() { return {Screen::width, Screen::height}; }

ordered_json ScreenJson() {
  ordered_json out = ordered_json::object();
  out["size"] = ordered_json::array({Screen::width, Screen::height});
  ordered_json labels = ordered_json::array(), hud = ordered_json::array();
  if (const ScreenLayout* layout = ScreenLayout::Get()) {
    for (const ScreenLayout::Label& label : layout->Labels(ScreenSize()))
      labels.push_back({{"text", label.label->text}, {"rect", RectJson(label.rect)}, {"alpha", Tidy(label.alpha)}});
    for (const ScreenLayout::HudElement& element : layout->Hud())
      hud.push_back({{"name", element.name}, {"rect", RectJson(element.rect)}});
  }
  out["labels"] = std::move(labels);
  out["hud"] = std::move(hud);
  return out;
}

ordered_json CameraJson() {
  const std::optional<DrawnView> view = DrawnView::OfMainCamera(ScreenSize());
  if (!view) return nullptr;
  return {{"drawnPosition", ordered_json::array({view->eye.x, view->eye.y, view->eye.z})}};
}

const bool screenAdded = StateDump::AddSection("screen", ScreenJson);
const bool cameraAdded = StateDump::AddSection("camera", CameraJson);

}  // namespace
