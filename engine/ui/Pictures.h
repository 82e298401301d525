#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

// Pictures drawn in code, by name: each is a list of flat marks in the picture's own square
// (-1..1 on both axes, y up), drawn in order over one another and tinted by the image's
// colour. A sprite whose whole name is a registered picture's name (case does not matter)
// draws that picture. The registry is plain data, so headless builds hold it too; the game
// registers its pictures at program start (a `static const bool` beside each list).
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

  // False, keeping the first, when a picture of that name (in any case) is already there.
  static bool Register(const std::string& name, std::vector<Mark> marks);
  static const std::vector<Mark>* Find(const std::string& sprite);  // null when no picture has the name
  static std::vector<std::string> Names();                          // lower case, sorted

  // The marks pictures are made of.
  static Mark Box(glm::vec2 centre, glm::vec2 half, float radius, glm::vec3 color, float angle = 0.0f,
                  bool outlined = true);
  static Mark Disc(glm::vec2 centre, float radius, glm::vec3 color, bool outlined = true);
  static Mark Ring(glm::vec2 centre, float radius, float thickness, glm::vec3 color, bool outlined = true);
  static Mark HalfRing(glm::vec2 centre, float radius, float thickness, glm::vec3 color);
  static Mark Triangle(glm::vec2 centre, glm::vec2 half, glm::vec3 color, float angle = 0.0f);
  static Mark Label(const std::string& text, glm::vec2 centre, float height, glm::vec3 color);
  static Mark Inner(const std::string& picture, glm::vec2 centre, float scale);  // another picture inside
  // `base` shrunk toward the upper left, the picture `badge` over its lower right corner.
  static std::vector<Mark> WithBadge(std::vector<Mark> base, const std::string& badge);
};
