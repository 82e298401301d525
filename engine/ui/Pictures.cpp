/*
 * Keeps the mark lists in one map keyed by lower-cased name, which Register fills and Find and
 * Names read. The builders after them leave the map alone: they only fill in Mark values, from
 * which a caller composes a list to register.
 */
#include "engine/ui/Pictures.h"

#include <cctype>
#include <map>

const glm::vec3 Pictures::outlineColor{0.22f, 0.14f, 0.1f};

namespace {

std::map<std::string, std::vector<Pictures::Mark>>& All() {
  // Built on the first call, so a registration run during static initialisation finds the map
  // ready whatever order the source files initialise in.
  static std::map<std::string, std::vector<Pictures::Mark>> all;
  return all;
}

std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool Pictures::Register(const std::string& name, std::vector<Mark> marks) {
  return All().emplace(Lower(name), std::move(marks)).second;
}

// The pointer outlasts later registrations: map entries stay in place, and nothing here erases or
// replaces one.
const std::vector<Pictures::Mark>* Pictures::Find(const std::string& sprite) {
  const auto& all = All();
  const auto it = all.find(Lower(sprite));
  return it == all.end() ? nullptr : &it->second;
}

std::vector<std::string> Pictures::Names() {
  std::vector<std::string> names;
  for (const auto& [name, marks] : All()) names.push_back(name);
  return names;
}

Pictures::Mark Pictures::Box(glm::vec2 c, glm::vec2 h, float r, glm::vec3 color, float angle, bool outlined) {
  return {Kind::box, c, h, r, angle, color, outlined, ""};
}
Pictures::Mark Pictures::Disc(glm::vec2 c, float r, glm::vec3 color, bool outlined) {
  return {Kind::disc, c, glm::vec2(r), r, 0.0f, color, outlined, ""};
}
Pictures::Mark Pictures::Ring(glm::vec2 c, float r, float thickness, glm::vec3 color, bool outlined) {
  return {Kind::ring, c, glm::vec2(r), thickness, 0.0f, color, outlined, ""};
}
Pictures::Mark Pictures::HalfRing(glm::vec2 c, float r, float thickness, glm::vec3 color) {
  return {Kind::halfRing, c, glm::vec2(r), thickness, 0.0f, color, true, ""};
}
Pictures::Mark Pictures::Triangle(glm::vec2 c, glm::vec2 h, glm::vec3 color, float angle) {
  return {Kind::triangle, c, h, 0.0f, angle, color, true, ""};
}
Pictures::Mark Pictures::Label(const std::string& text, glm::vec2 c, float height, glm::vec3 color) {
  // half.y takes half the height, so 0.4 is stored as 0.2; the width stays 0.
  return {Kind::text, c, glm::vec2(0.0f, height * 0.5f), 0.0f, 0.0f, color, false, text};
}
Pictures::Mark Pictures::Inner(const std::string& picture, glm::vec2 c, float scale) {
  return {Kind::picture, c, glm::vec2(scale), 0.0f, 0.0f, glm::vec3(1.0f), false, picture};
}

std::vector<Pictures::Mark> Pictures::WithBadge(std::vector<Mark> base, const std::string& badge) {
  for (Mark& mark : base) {
    // The square's x range -1..1 becomes -0.97..0.73 and its y range -0.75..0.95, so marks inside
    // it stay inside.
    mark.centre = mark.centre * 0.85f + glm::vec2(-0.12f, 0.1f);
    mark.half *= 0.85f;
    mark.radius *= 0.85f;
  }
  // Added last to be drawn on top; it covers 0.12..1 in x and -1..-0.12 in y.
  base.push_back(Inner(badge, {0.56f, -0.56f}, 0.44f));
  return base;
}
