/*
 * Measures how evenly the drawn camera moves while the player walks. The fixture presses and drags
 * a pointer, lets the walk settle, then records the distance the camera eye covers in each frame.
 * The test repeats this at two frame rates and compares the largest with the smallest step, so one
 * jerky frame is enough to fail.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/view/DrawnView.h"
#include "tests/support/GameLaunch.h"

namespace {

class SmoothWalk : public GameLaunch {
 protected:
  SmoothWalk() : GameLaunch("smooth-walk") {}

  // Walks straight to the right at full speed with frames of `frameSeconds`, then the
  // drawn camera's movement in each frame of the last two seconds.
  std::vector<float> CameraSteps(float frameSeconds) {
    Launch();
    const glm::vec2 finger(270.0f, 400.0f);
    Input::PushPointer(PointerAction::down, finger.x, finger.y);
    engine->Frame(frameSeconds);
    Input::PushPointer(PointerAction::move, finger.x + 150.0f, finger.y);
    // Adding 0.5 rounds to the nearest count, so a quotient just under 60 does not truncate to 59.
    const int framesPerSecond = static_cast<int>(1.0f / frameSeconds + 0.5f);
    for (int i = 0; i < 3 * framesPerSecond; ++i) engine->Frame(frameSeconds);  // up to full speed
    std::vector<float> steps;
    glm::vec3 last = Eye();
    for (int i = 0; i < 2 * framesPerSecond; ++i) {
      engine->Frame(frameSeconds);
      const glm::vec3 now = Eye();
      steps.push_back(glm::distance(now, last));
      last = now;
    }
    return steps;
  }
  static glm::vec3 Eye() { return DrawnView::OfMainCamera({540, 960})->eye; }
};

TEST_F(SmoothWalk, TheDrawnCameraMovesTheSameInEveryFrameAt60And120Hz) {
  for (float frame : {1.0f / 60.0f, 1.0f / 120.0f}) {
    SCOPED_TRACE(frame);
    const std::vector<float> steps = CameraSteps(frame);
    const auto [least, most] = std::minmax_element(steps.begin(), steps.end());
    const float mean = (*least + *most) * 0.5f;
    // The bound scales with the frame: 0.12 at 60 Hz, 0.06 at 120 Hz.
    EXPECT_GT(*least, 9.0f * frame * 0.8f) << "walking at full speed";
    EXPECT_LE((*most - *least) / mean, 0.05f) << "least " << *least << ", most " << *most;
  }
}

}  // namespace
