#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

UIRect* Graphic::Rect() const { return rectLookup.Find(node); }

Canvas* Graphic::GetCanvas() const {
  Canvas* root = nullptr;
  for (Node* n = node; n; n = n->GetParent())
    if (Canvas* c = n->GetComponent<Canvas>()) root = c;
  return root;
}

LocalRect Graphic::PixelAdjustedRect() const {
  UIRect* rect = Rect();
  return rect ? rect->Rect() : LocalRect{};
}

glm::vec4 Graphic::DrawColor() const {
  // A clone copies the handle of the original's button; only a button that still names
  // this graphic as its target tints it.
  Button* button = tintSource.Get();
  if (!button || !button->IsActiveAndEnabled() || button->targetGraphic.Get() != this) return color;
  return color * button->CurrentTint();
}
