#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

// Icons drawn in code: each is a list of flat marks in the picture's own square (-1..1 on
// both axes, y up), drawn in order over one another and tinted by the image's colour.
// A sprite whose whole name is a picture's name (case does not matter) draws that picture:
//   "icon_fist", "icon_dog", "icon_coin_x2"          the three power-ups
//   "icon_gear"                                       settings
//   "icon_corn"                                       a corn cob
//   "icon_speed", "icon_corn_speed", "icon_corn_max", "icon_worker_speed", "icon_workers",
//   "icon_worker_power", "icon_house_max", "icon_magnet"      upgrades
// and the parts they are made of ("icon_worker", "badge_speed", "badge_plus", "badge_fist").
class Pictures {
 public:
  enum class Kind { box, disc, ring, halfRing, triangle, text, picture };
  struct Mark {
    Kind kind = Kind::box;
    glm::vec2 centre{0.0f};
    glm::vec2 half{0.5f};     // half size; a picture's scale in half.x; a text's line height in half.y
    float radius = 0.0f;      // box: corner radius; ring: thickness
    float angle = 0.0f;       // degrees, counter-clockwise; a triangle points along +x before it
    glm::vec3 color{1.0f};
    bool outlined = true;     // a dark rim drawn under it
    std::string name;         // the text, or the picture drawn inside this mark
  };

  static constexpr float outline = 0.07f;         // rim width, picture units
  static const glm::vec3 outlineColor;

  static const std::vector<Mark>* Find(const std::string& sprite);  // null when no picture has the name
};
