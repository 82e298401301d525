// The game's pictures: power-ups, settings, corn, the upgrade icons and the guides (money to
// pay or earn, the drag hint's finger, the mark of a video button), registered with the
// engine's picture registry at program start. Sprite names in the scene data refer to them.
#include <cassert>
#include <cmath>

#include "engine/ui/Pictures.h"

namespace {

using Mark = Pictures::Mark;
using P = Pictures;

const glm::vec3 skin{1.0f, 0.8f, 0.62f};
const glm::vec3 skinShade{0.93f, 0.68f, 0.5f};
const glm::vec3 gold{1.0f, 0.78f, 0.18f};
const glm::vec3 goldDark{0.86f, 0.55f, 0.08f};
const glm::vec3 leaf{0.38f, 0.72f, 0.26f};
const glm::vec3 leafDark{0.24f, 0.55f, 0.18f};
const glm::vec3 kernel{1.0f, 0.86f, 0.3f};
const glm::vec3 kernelDark{0.93f, 0.66f, 0.12f};
const glm::vec3 fur{0.86f, 0.6f, 0.34f};
const glm::vec3 furDark{0.55f, 0.34f, 0.18f};
const glm::vec3 ink{0.12f, 0.1f, 0.1f};
const glm::vec3 white{1.0f};
const glm::vec3 blue{0.28f, 0.6f, 1.0f};
const glm::vec3 overalls{0.25f, 0.45f, 0.85f};
const glm::vec3 red{0.9f, 0.24f, 0.2f};
const glm::vec3 steel{0.86f, 0.88f, 0.92f};
const glm::vec3 green{0.3f, 0.75f, 0.3f};
const glm::vec3 videoRed{0.92f, 0.22f, 0.2f};

// A knuckled fist seen from the front, thumb across, on a red cuff.
std::vector<Mark> Fist() {
  std::vector<Mark> m = {P::Box({0, -0.78f}, {0.42f, 0.17f}, 0.06f, red), P::Box({0, -0.12f}, {0.6f, 0.5f}, 0.28f, skin)};
  for (float x : {-0.44f, -0.15f, 0.15f, 0.44f}) m.push_back(P::Box({x, 0.33f}, {0.15f, 0.27f}, 0.14f, skin));
  m.push_back(P::Box({-0.08f, -0.2f}, {0.46f, 0.15f}, 0.14f, skinShade, 8.0f));
  return m;
}

// A dog's head: floppy ears, round head, pale muzzle, nose, eyes and tongue.
std::vector<Mark> Dog() {
  return {P::Box({-0.58f, 0.12f}, {0.2f, 0.42f}, 0.19f, furDark, -18.0f),
          P::Box({0.58f, 0.12f}, {0.2f, 0.42f}, 0.19f, furDark, 18.0f),
          P::Disc({0, 0.08f}, 0.6f, fur),
          P::Box({0, -0.3f}, {0.34f, 0.26f}, 0.24f, {0.99f, 0.9f, 0.76f}),
          P::Box({0, -0.52f}, {0.1f, 0.12f}, 0.09f, {0.95f, 0.45f, 0.5f}),
          P::Box({0, -0.14f}, {0.15f, 0.1f}, 0.09f, ink, 0.0f, false),
          P::Disc({-0.24f, 0.22f}, 0.09f, ink, false),
          P::Disc({0.24f, 0.22f}, 0.09f, ink, false),
          P::Disc({-0.21f, 0.25f}, 0.03f, white, false),
          P::Disc({0.27f, 0.25f}, 0.03f, white, false)};
}

std::vector<Mark> CoinX2() {
  return {P::Disc({0, 0}, 0.9f, gold), P::Ring({0, 0}, 0.74f, 0.07f, goldDark, false),
          P::Label("x2", {0, -0.02f}, 0.95f, white)};
}

// Eight teeth around a wheel with a hole; flat, in the tint.
std::vector<Mark> Gear() {
  std::vector<Mark> m;
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 45.0f;
    const glm::vec2 dir(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
    m.push_back(P::Box(dir * 0.74f, {0.18f, 0.17f}, 0.05f, white, a, false));
  }
  m.push_back(P::Ring({0, 0}, 0.66f, 0.38f, white, false));
  return m;
}

// A yellow cob of kernels in green husk leaves.
std::vector<Mark> Corn() {
  std::vector<Mark> m = {P::Box({0, 0.12f}, {0.34f, 0.78f}, 0.33f, kernel)};
  for (float y : {0.6f, 0.32f, 0.04f, -0.24f})
    for (float x : {-0.14f, 0.14f}) m.push_back(P::Disc({x, y}, 0.1f, kernelDark, false));
  m.push_back(P::Box({-0.3f, -0.46f}, {0.15f, 0.46f}, 0.14f, leaf, 32.0f));
  m.push_back(P::Box({0.3f, -0.46f}, {0.15f, 0.46f}, 0.14f, leaf, -32.0f));
  m.push_back(P::Box({0, -0.6f}, {0.13f, 0.32f}, 0.12f, leafDark));
  return m;
}

std::vector<Mark> Speed() {
  return {P::Triangle({-0.32f, 0}, {0.36f, 0.62f}, blue), P::Triangle({0.3f, 0}, {0.36f, 0.62f}, blue)};
}

std::vector<Mark> Worker() {
  return {P::Box({0, -0.45f}, {0.56f, 0.42f}, 0.36f, overalls), P::Disc({0, 0.32f}, 0.34f, skin),
          P::Box({0, 0.62f}, {0.38f, 0.13f}, 0.12f, gold)};
}

std::vector<Mark> House() {
  return {P::Box({0, -0.34f}, {0.58f, 0.5f}, 0.05f, {0.98f, 0.88f, 0.7f}),
          P::Triangle({0, 0.4f}, {0.36f, 0.82f}, red, 90.0f), P::Box({0, -0.56f}, {0.16f, 0.28f}, 0.05f, furDark)};
}

std::vector<Mark> Magnet() {
  return {P::HalfRing({0, 0.02f}, 0.66f, 0.38f, red), P::Box({-0.47f, 0.32f}, {0.19f, 0.3f}, 0.0f, red),
          P::Box({0.47f, 0.32f}, {0.19f, 0.3f}, 0.0f, red), P::Box({-0.47f, 0.74f}, {0.19f, 0.13f}, 0.0f, steel),
          P::Box({0.47f, 0.74f}, {0.19f, 0.13f}, 0.0f, steel)};
}

// Badges: a coloured disc with a white sign, told apart by colour before their sign is read.
std::vector<Mark> SpeedBadge() {
  return {P::Disc({0, 0}, 0.95f, blue), P::Triangle({-0.3f, 0}, {0.3f, 0.5f}, white),
          P::Triangle({0.26f, 0}, {0.3f, 0.5f}, white)};
}
std::vector<Mark> PlusBadge() {
  return {P::Disc({0, 0}, 0.95f, green), P::Box({0, 0}, {0.58f, 0.18f}, 0.06f, white, 0.0f, false),
          P::Box({0, 0}, {0.18f, 0.58f}, 0.06f, white, 0.0f, false)};
}
std::vector<Mark> FistBadge() { return {P::Disc({0, 0}, 0.95f, red), P::Inner("icon_fist", {0, 0.04f}, 0.62f)}; }

std::vector<Mark> Workers() {
  return {P::Inner("icon_worker", {0.32f, 0.12f}, 0.62f), P::Inner("icon_worker", {-0.28f, -0.1f}, 0.78f)};
}

std::vector<Mark> Cash() {
  return {P::Disc({0, 0}, 0.9f, gold), P::Ring({0, 0}, 0.72f, 0.07f, goldDark, false),
          P::Label("$", {0, -0.02f}, 1.05f, white)};
}

// A hand pointing up with its index finger, as a finger on the screen; tilted a little.
std::vector<Mark> Hand() {
  return {P::Box({0.06f, -0.82f}, {0.3f, 0.16f}, 0.06f, blue, -8.0f),
          P::Box({0.04f, -0.3f}, {0.36f, 0.38f}, 0.22f, skin, -8.0f),
          P::Box({-0.08f, 0.36f}, {0.13f, 0.44f}, 0.12f, skin, -8.0f),
          P::Box({0.2f, -0.02f}, {0.12f, 0.2f}, 0.11f, skinShade, -8.0f, false),
          P::Box({0.36f, -0.08f}, {0.11f, 0.17f}, 0.1f, skinShade, -8.0f, false),
          P::Box({-0.38f, -0.28f}, {0.12f, 0.24f}, 0.11f, skin, 38.0f)};
}

std::vector<Mark> Play() { return {P::Disc({0, 0}, 0.92f, videoRed), P::Triangle({0.1f, 0}, {0.42f, 0.42f}, white)}; }

bool RegisterAll() {
  bool all = true;
  auto add = [&](const char* name, std::vector<Mark> marks) { all = Pictures::Register(name, std::move(marks)) && all; };
  add("icon_fist", Fist());  // power-ups
  add("icon_dog", Dog());
  add("icon_coin_x2", CoinX2());
  add("icon_gear", Gear());  // settings
  add("icon_corn", Corn());
  add("icon_worker", Worker());  // parts of the upgrade icons
  add("badge_speed", SpeedBadge());
  add("badge_plus", PlusBadge());
  add("badge_fist", FistBadge());
  add("icon_speed", Speed());  // upgrades
  add("icon_corn_speed", P::WithBadge(Corn(), "badge_speed"));
  add("icon_corn_max", P::WithBadge(Corn(), "badge_plus"));
  add("icon_worker_speed", P::WithBadge(Worker(), "badge_speed"));
  add("icon_workers", Workers());
  add("icon_worker_power", P::WithBadge(Worker(), "badge_fist"));
  add("icon_house_max", P::WithBadge(House(), "badge_plus"));
  add("icon_magnet", Magnet());
  add("icon_cash", Cash());  // guides
  add("icon_hand", Hand());
  add("icon_play", Play());
  assert(all && "two pictures of one name");
  return all;
}

const bool registered = RegisterAll();

}  // namespace
