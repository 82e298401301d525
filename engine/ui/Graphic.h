#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIRect.h"

class Button;
class Canvas;

// Base of the drawn user-interface elements (Image, Text). A graphic fills the UIRect on
// its node; without one it has no area.
class Graphic : public Component {
 public:
  PEL_ABSTRACT_COMPONENT(Graphic, Component)

  glm::vec4 color{1.0f};       // tint, straight alpha
  bool raycastTarget = true;   // caught by pointer hit tests (even when fully transparent)

  UIRect* Rect() const;                 // the node's rectangle, or null
  Canvas* GetCanvas() const;            // the root canvas it is drawn on, or null
  LocalRect PixelAdjustedRect() const;  // its rectangle in canvas units (no pixel snapping)
  glm::vec4 DrawColor() const;          // color times the state tint of a button using it

  void Reflect(FieldVisitor& v) override {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
  }

 private:
  friend class Button;
  Ref<Button> tintSource;  // the button whose state tints this graphic
  mutable LayoutLookup<UIRect> rectLookup;
};
