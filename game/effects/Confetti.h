#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class UIRect;

// Paper pieces shot up from the middle of its rectangle each time it is activated, that
// tumble and fall under gravity and fade before they land; on a canvas, in canvas units.
// Placed under a panel's card, it celebrates behind it. The pieces are clones of `piece`,
// made on the first activation and reused.
class Confetti : public Component {
  PEL_COMPONENT(Confetti, Component)

  Ref<Node> piece;                 // template: a UIRect with an Image
  int count = 60;
  std::vector<glm::vec4> colors;   // each piece takes one at random; none: the piece's own
  float speed = 1600.0f;           // launch speed, canvas units per second
  float speedVariation = 0.5f;     // share of `speed` taken off at random
  float spreadAngle = 70.0f;       // degrees either side of straight up
  float gravity = 2400.0f;         // canvas units per second squared
  float lifetime = 2.0f;           // seconds of scaled time
  float spin = 540.0f;             // the fastest turn, degrees per second

  void OnEnable() override;
  void Update() override;
  int Flying() const;  // pieces still in the air

  void Reflect(FieldVisitor& v) override;

 private:
  struct Piece {
    Ref<UIRect> rect;
    Ref<Image> image;
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
    float angle = 0.0f;
    float turn = 0.0f;
    float age = 0.0f;
    glm::vec4 color{1.0f};
  };
  void Make();
  void Launch(Piece& p);
  void Move(Piece& p, float dt);

  // A clone makes its own pieces.
  struct Pieces {
    std::vector<Piece> list;
    Pieces() = default;
    Pieces(const Pieces&) {}
    Pieces& operator=(const Pieces&) { return *this; }
  } pieces;
};
