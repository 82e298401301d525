#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class Text;
class UIRect;
class WindowQuestPointer;

// What the quest pointer points at, beside its arrow: the goal's picture and, for something
// to buy, its price on a back that is green while the player can pay it and grey while not.
// It stands on the screen side of the arrow, unturned, and fades with the arrow; without a
// price it shrinks to a round badge of its height.
class QuestBadge : public Component {
  PEL_COMPONENT(QuestBadge, Component)

  Ref<WindowQuestPointer> pointer;
  Ref<UIRect> badge;     // the badge's root; not a child of the pointer's turning root
  Ref<Image> back;
  Ref<Image> picture;
  Ref<Text> priceTxt;
  glm::vec4 affordColor{0.3f, 0.75f, 0.3f, 1.0f};
  glm::vec4 shortColor{0.45f, 0.48f, 0.55f, 1.0f};
  glm::vec4 plainColor{1.0f, 1.0f, 1.0f, 1.0f};  // the back of a goal without a price
  glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};

  // `_price` empty: a goal with nothing to pay. `_affordable` colours the back.
  void Set(const std::string& _picture, const std::string& _price, bool _affordable);
  const std::string& Picture() const { return shownPicture; }
  const std::string& Price() const { return shownPrice; }
  bool Affordable() const { return affordable; }

  void LateUpdate() override;
  void Reflect(FieldVisitor& v) override;

 private:
  void Place();
  void Fade(float share);

  glm::vec2 wideSize{0.0f};  // the badge's size from the scene, with room for a price
  std::string shownPicture;
  std::string shownPrice;
  bool affordable = false;
};
