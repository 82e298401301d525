#include "game/ui/VerticalLayoutGroup.h"

#include "engine/core/Node.h"
#include "engine/ui/UIRect.h"

PEL_REGISTER_COMPONENT(VerticalLayoutGroup);

void VerticalLayoutGroup::LateUpdate() { Arrange(); }

void VerticalLayoutGroup::Arrange() {
  float top = -padding;
  for (const auto& child : node->Children()) {
    UIRect* rect = child->IsActive() ? child->GetComponent<UIRect>() : nullptr;
    if (!rect) continue;
    const glm::vec2 size = rect->Size();
    const glm::vec2 pivot = rect->pivot;
    // The anchored position places the pivot, so a pivot below the top edge moves down too.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, top - (1.0f - pivot.y) * size.y});
    top -= size.y + spacing;
  }
}

void VerticalLayoutGroup::Reflect(FieldVisitor& v) {
  v.Field("spacing", spacing);
  v.Field("padding", padding);
}
