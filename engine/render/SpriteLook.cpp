/*
 * Turns a sprite's name into a flat shape by looking for keywords anywhere in its lowercased text.
 * Of picks the shape and its flags, and RadiusFor then reads that shape, so it must be called on
 * the look made from the same name. A disc has no shape of its own: it is a rounded rectangle kept
 * square whose radius is half its side.
 */
#include "engine/render/SpriteLook.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(const std::string& s) {
  std::string out(s);
  // A negative char passed to tolower is undefined behaviour, hence the step through unsigned
  // char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool HasAny(const std::string& name, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

enum class Corners { none, soft, full };

Corners CornersOf(const std::string& sprite) {
  const std::string name = Lower(sprite);
  if (name.empty() || HasAny(name, {"square", "rect"})) return Corners::none;
  if (HasAny(name, {"circle", "knob", "dot", "coin", "pill", "bar"})) return Corners::full;
  return Corners::soft;
}

}  // namespace

SpriteLook SpriteLook::Of(const std::string& sprite) {
  const std::string name = Lower(sprite);
  SpriteLook look;
  if (HasAny(name, {"ring"})) {
    look.shape = QuadBatch::Shape::ring;
    look.keepsSquare = true;
  } else if (HasAny(name, {"circle", "knob", "dot", "coin"})) {
    look.keepsSquare = true;
  } else if (HasAny(name, {"arrow", "pointer"})) {
    look.shape = QuadBatch::Shape::arrow;
  }
  // Discs still count as rounded rectangles here, so "circle_button" gets a lip and "ring_button"
  // does not.
  look.hasLip = look.shape == QuadBatch::Shape::roundedRect && HasAny(name, {"button"});
  return look;
}

float SpriteLook::RadiusFor(const std::string& sprite, glm::vec2 size) const {
  const float shortSide = std::min(size.x, size.y);
  if (shape == QuadBatch::Shape::ring) return std::max(2.0f, shortSide * 0.12f);
  if (shape == QuadBatch::Shape::arrow) return 0.0f;
  switch (CornersOf(sprite)) {
    case Corners::none: return 0.0f;
    case Corners::full: return shortSide * 0.5f;
    case Corners::soft: break;
  }
  // A short side of 40 gives 12; from 60 up the radius stays at 18.
  return std::min(18.0f, shortSide * 0.3f);
}
