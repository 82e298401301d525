// The pictures that guide the player: money to pay or earn, the finger of the drag hint and
// the badge of a button that plays a video. Registered with the engine's picture registry at
// program start, like the game's other pictures.
#include <cassert>

#include "engine/ui/Pictures.h"

namespace {

using Mark = Pictures::Mark;
using P = Pictures;

const glm::vec3 gold{1.0f, 0.78f, 0.18f};
const glm::vec3 goldDark{0.86f, 0.55f, 0.08f};
const glm::vec3 skin{1.0f, 0.8f, 0.62f};
const glm::vec3 skinShade{0.93f, 0.68f, 0.5f};
const glm::vec3 sleeve{0.28f, 0.6f, 1.0f};
const glm::vec3 white{1.0f};
const glm::vec3 videoRed{0.92f, 0.22f, 0.2f};

std::vector<Mark> Cash() {
  return {P::Disc({0, 0}, 0.9f, gold), P::Ring({0, 0}, 0.72f, 0.07f, goldDark, false),
          P::Label("$", {0, -0.02f}, 1.05f, white)};
}

// A hand pointing up with its index finger, as a finger on the screen; tilted a little.
std::vector<Mark> Hand() {
  return {P::Box({0.06f, -0.82f}, {0.3f, 0.16f}, 0.06f, sleeve, -8.0f),
          P::Box({0.04f, -0.3f}, {0.36f, 0.38f}, 0.22f, skin, -8.0f),
          P::Box({-0.08f, 0.36f}, {0.13f, 0.44f}, 0.12f, skin, -8.0f),
          P::Box({0.2f, -0.02f}, {0.12f, 0.2f}, 0.11f, skinShade, -8.0f, false),
          P::Box({0.36f, -0.08f}, {0.11f, 0.17f}, 0.1f, skinShade, -8.0f, false),
          P::Box({-0.38f, -0.28f}, {0.12f, 0.24f}, 0.11f, skin, 38.0f)};
}

// The mark of a button that plays a rewarded video.
std::vector<Mark> Play() { return {P::Disc({0, 0}, 0.92f, videoRed), P::Triangle({0.1f, 0}, {0.42f, 0.42f}, white)}; }

bool RegisterAll() {
  bool all = true;
  auto add = [&](const char* name, std::vector<Mark> marks) { all = Pictures::Register(name, std::move(marks)) && all; };
  add("icon_cash", Cash());
  add("icon_hand", Hand());
  add("icon_play", Play());
  assert(all && "two pictures of one name");
  return all;
}

const bool registered = RegisterAll();

}  // namespace
