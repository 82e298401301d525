/*
 * Holds the built-in icons as lists of marks, put together by small helper functions and kept in
 * one table by lower-case name. Find lowers the requested name and looks it up there. Marks are
 * listed back to front, so their order in a list decides what covers what. A picture can also name
 * another one as a mark, which is how badges and groups reuse existing icons.
 */
#include "engine/render/Pictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

const glm::vec3 Pictures::outlineColor{0.22f, 0.14f, 0.1f};

namespace {

using Mark = Pictures::Mark;
using Kind = Pictures::Kind;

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

// h is half the size, so {0.6, 0.5} spans 1.2 by 1.0; r rounds the corners and angle is in
// degrees.
Mark Box(glm::vec2 c, glm::vec2 h, float r, glm::vec3 color, float angle = 0.0f, bool outlined = true) {
  return {Kind::box, c, h, r, angle, color, outlined, ""};
}
Mark Disc(glm::vec2 c, float r, glm::vec3 color, bool outlined = true) {
  return {Kind::disc, c, glm::vec2(r), r, 0.0f, color, outlined, ""};
}
// The radius goes into half, because the mark's radius field carries the thickness for rings.
Mark Ring(glm::vec2 c, float r, float thickness, glm::vec3 color, bool outlined = true) {
  return {Kind::ring, c, glm::vec2(r), thickness, 0.0f, color, outlined, ""};
}
Mark HalfRing(glm::vec2 c, float r, float thickness, glm::vec3 color) {
  return {Kind::halfRing, c, glm::vec2(r), thickness, 0.0f, color, true, ""};
}
Mark Triangle(glm::vec2 c, glm::vec2 h, glm::vec3 color, float angle = 0.0f) {
  return {Kind::triangle, c, h, 0.0f, angle, color, true, ""};
}
// Only half.y matters for the size of a text: a height of 0.95 is stored as 0.475.
Mark Label(const std::string& text, glm::vec2 c, float height, glm::vec3 color) {
  return {Kind::text, c, glm::vec2(0.0f, height * 0.5f), 0.0f, 0.0f, color, false, text};
}
Mark Inner(const std::string& picture, glm::vec2 c, float scale) {
  return {Kind::picture, c, glm::vec2(scale), 0.0f, 0.0f, white, false, picture};
}

// A knuckled fist seen from the front, thumb across, on a red cuff.
std::vector<Mark> Fist() {
  std::vector<Mark> m = {Box({0, -0.78f}, {0.42f, 0.17f}, 0.06f, red), Box({0, -0.12f}, {0.6f, 0.5f}, 0.28f, skin)};
  // Neighbouring fingers touch or overlap by 0.01, and the outer ones end at 0.44 + 0.15 = 0.59,
  // just inside the palm's 0.6.
  for (float x : {-0.44f, -0.15f, 0.15f, 0.44f}) m.push_back(Box({x, 0.33f}, {0.15f, 0.27f}, 0.14f, skin));
  m.push_back(Box({-0.08f, -0.2f}, {0.46f, 0.15f}, 0.14f, skinShade, 8.0f));
  return m;
}

// A dog's head: floppy ears, round head, pale muzzle, nose, eyes and tongue.
std::vector<Mark> Dog() {
  // The ears come first so the head covers their inner edges. The white glints come last, each
  // shifted by 0.03 right and up from its eye, so both eyes seem lit from the same side.
  return {Box({-0.58f, 0.12f}, {0.2f, 0.42f}, 0.19f, furDark, -18.0f),
          Box({0.58f, 0.12f}, {0.2f, 0.42f}, 0.19f, furDark, 18.0f),
          Disc({0, 0.08f}, 0.6f, fur),
          Box({0, -0.3f}, {0.34f, 0.26f}, 0.24f, {0.99f, 0.9f, 0.76f}),
          Box({0, -0.52f}, {0.1f, 0.12f}, 0.09f, {0.95f, 0.45f, 0.5f}),
          Box({0, -0.14f}, {0.15f, 0.1f}, 0.09f, ink, 0.0f, false),
          Disc({-0.24f, 0.22f}, 0.09f, ink, false),
          Disc({0.24f, 0.22f}, 0.09f, ink, false),
          Disc({-0.21f, 0.25f}, 0.03f, white, false),
          Disc({0.27f, 0.25f}, 0.03f, white, false)};
}

std::vector<Mark> CoinX2() {
  return {Disc({0, 0}, 0.9f, gold), Ring({0, 0}, 0.74f, 0.07f, goldDark, false), Label("x2", {0, -0.02f}, 0.95f, white)};
}

// Eight teeth around a wheel with a hole; flat, in the tint.
std::vector<Mark> Gear() {
  std::vector<Mark> m;
  for (int i = 0; i < 8; ++i) {
    // Teeth stand 45 degrees apart, each box turned by its own angle so that its x axis points
    // outward. A tooth reaches from 0.74 - 0.18 = 0.56 to 0.92 from the centre, so its root lies
    // under the ring added afterwards.
    const float a = float(i) * 45.0f;
    const glm::vec2 dir(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
    m.push_back(Box(dir * 0.74f, {0.18f, 0.17f}, 0.05f, white, a, false));
  }
  m.push_back(Ring({0, 0}, 0.66f, 0.38f, white, false));
  return m;
}

// A yellow cob of kernels in green husk leaves.
std::vector<Mark> Corn() {
  std::vector<Mark> m = {Box({0, 0.12f}, {0.34f, 0.78f}, 0.33f, kernel)};
  for (float y : {0.6f, 0.32f, 0.04f, -0.24f})
    for (float x : {-0.14f, 0.14f}) m.push_back(Disc({x, y}, 0.1f, kernelDark, false));
  // A positive angle tips the left leaf's top outward and the negative one mirrors it, so the two
  // meet at the foot. The dark leaf comes last to cover that join.
  m.push_back(Box({-0.3f, -0.46f}, {0.15f, 0.46f}, 0.14f, leaf, 32.0f));
  m.push_back(Box({0.3f, -0.46f}, {0.15f, 0.46f}, 0.14f, leaf, -32.0f));
  m.push_back(Box({0, -0.6f}, {0.13f, 0.32f}, 0.12f, leafDark));
  return m;
}

// Two arrowheads pointing right: the first spans x -0.68 to 0.04 and the second -0.06 to 0.66, so
// the second overlaps the first slightly.
std::vector<Mark> Speed() {
  return {Triangle({-0.32f, 0}, {0.36f, 0.62f}, blue), Triangle({0.3f, 0}, {0.36f, 0.62f}, blue)};
}

std::vector<Mark> Worker() {
  return {Box({0, -0.45f}, {0.56f, 0.42f}, 0.36f, overalls), Disc({0, 0.32f}, 0.34f, skin),
          Box({0, 0.62f}, {0.38f, 0.13f}, 0.12f, gold)};
}

// The roof triangle points along +x until the 90 degree turn, so its half.x of 0.36 becomes the
// height and 0.82 the width. It spans y 0.04 to 0.76 and covers the top of the walls, which end at
// 0.16.
std::vector<Mark> House() {
  return {Box({0, -0.34f}, {0.58f, 0.5f}, 0.05f, {0.98f, 0.88f, 0.7f}), Triangle({0, 0.4f}, {0.36f, 0.82f}, red, 90.0f),
          Box({0, -0.56f}, {0.16f, 0.28f}, 0.05f, furDark)};
}

// The legs continue the half ring: their outer edge is 0.47 + 0.19 = 0.66, its radius, and their
// width of 0.38 is its thickness. They start at its centre height, 0.02, and the steel tips
// overlap their ends by 0.01.
std::vector<Mark> Magnet() {
  return {HalfRing({0, 0.02f}, 0.66f, 0.38f, red), Box({-0.47f, 0.32f}, {0.19f, 0.3f}, 0.0f, red),
          Box({0.47f, 0.32f}, {0.19f, 0.3f}, 0.0f, red), Box({-0.47f, 0.74f}, {0.19f, 0.13f}, 0.0f, steel),
          Box({0.47f, 0.74f}, {0.19f, 0.13f}, 0.0f, steel)};
}

// The picture shrunk toward the upper left, a badge over its lower right corner.
std::vector<Mark> WithBadge(std::vector<Mark> base, const std::string& badge) {
  for (Mark& mark : base) {
    // Keeps the shrunk picture inside the square: x from -1..1 becomes -0.97..0.73 and y becomes
    // -0.75..0.95. Sizes and radii take the same factor below, while angles need no change.
    mark.centre = mark.centre * 0.85f + glm::vec2(-0.12f, 0.1f);
    mark.half *= 0.85f;
    mark.radius *= 0.85f;
  }
  // At scale 0.44 the badge's square spans 0.12 to 1 in x and -1 to -0.12 in y, exactly filling
  // the corner. Being last, it is drawn over the picture.
  base.push_back(Inner(badge, {0.56f, -0.56f}, 0.44f));
  return base;
}

// Badges: a coloured disc with a white sign, told apart by colour before their sign is read.
std::vector<Mark> SpeedBadge() {
  return {Disc({0, 0}, 0.95f, blue), Triangle({-0.3f, 0}, {0.3f, 0.5f}, white), Triangle({0.26f, 0}, {0.3f, 0.5f}, white)};
}
// The bars of the plus have no rim, as the second bar's rim would cut across the first.
std::vector<Mark> PlusBadge() {
  return {Disc({0, 0}, 0.95f, green), Box({0, 0}, {0.58f, 0.18f}, 0.06f, white, 0.0f, false),
          Box({0, 0}, {0.18f, 0.58f}, 0.06f, white, 0.0f, false)};
}
std::vector<Mark> FistBadge() { return {Disc({0, 0}, 0.95f, red), Inner("icon_fist", {0, 0.04f}, 0.62f)}; }

// The smaller worker is listed first, so the larger one stands in front of it.
std::vector<Mark> Workers() {
  return {Inner("icon_worker", {0.32f, 0.12f}, 0.62f), Inner("icon_worker", {-0.28f, -0.1f}, 0.78f)};
}

std::string Lower(const std::string& s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes, hence the cast through unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Built once, on the first lookup, and never changed. Keys must be lower case, or Find could not
// reach them.
const std::map<std::string, std::vector<Mark>>& All() {
  static const std::map<std::string, std::vector<Mark>> all = {
      {"icon_fist", Fist()},
      {"icon_dog", Dog()},
      {"icon_coin_x2", CoinX2()},
      {"icon_gear", Gear()},
      {"icon_corn", Corn()},
      {"icon_speed", Speed()},
      {"icon_worker", Worker()},
      {"badge_speed", SpeedBadge()},
      {"badge_plus", PlusBadge()},
      {"badge_fist", FistBadge()},
      {"icon_corn_speed", WithBadge(Corn(), "badge_speed")},
      {"icon_corn_max", WithBadge(Corn(), "badge_plus")},
      {"icon_worker_speed", WithBadge(Worker(), "badge_speed")},
      {"icon_workers", Workers()},
      {"icon_worker_power", WithBadge(Worker(), "badge_fist")},
      {"icon_house_max", WithBadge(House(), "badge_plus")},
      {"icon_magnet", Magnet()},
  };
  return all;
}

}  // namespace

const std::vector<Pictures::Mark>* Pictures::Find(const std::string& sprite) {
  const auto& all = All();
  const auto it = all.find(Lower(sprite));
  // The pointer stays valid until the program ends, because the table is static and constant.
  return it == all.end() ? nullptr : &it->second;
}
