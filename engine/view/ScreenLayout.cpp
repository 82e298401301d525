/*
 * Turns the enabled world texts and the interface's graphics into screen rectangles. The component
 * callbacks maintain the list of labels; Labels then projects each one through the drawn camera,
 * works out its pixel size and hands it to the label rule. The keep-out list starts with the
 * rectangles from Hud and grows with each placed label, so the order of the list decides who gets
 * the space. Results are computed afresh on each call.
 */
#include "engine/view/ScreenLayout.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldText.h"
#include "engine/view/DrawnPoses.h"
#include "engine/view/DrawnView.h"
#include "engine/view/TextMetrics.h"

PEL_REGISTER_SYSTEM(ScreenLayout, SystemOrder::drawnPoses + 1);

namespace {

constexpr float referenceWidth = 540.0f;
constexpr float faintest = 0.02f;  // alpha below which an element counts as not shown

// Elements that pass here block labels, so one that draws nothing, such as an empty text or an
// image filled to 0, must not take up room.
bool Shows(const Graphic& graphic) {
  if (graphic.DrawColor().a <= faintest) return false;
  if (const auto* text = dynamic_cast<const Text*>(&graphic)) return !text->text.empty();
  if (const auto* image = dynamic_cast<const Image*>(&graphic)) return image->fillAmount > 0.0f;
  return true;
}

// The rectangle of text `size` pixels large placed around `at` as the alignment says.
PixelRect AlignedAround(glm::vec2 at, glm::vec2 size, TextAlignment alignment) {
  // Relies on the alignment values running in rows of three. Value 0 puts the point at the text's
  // top-left corner, 4 at its centre and 8 at its bottom-right corner.
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  const glm::vec2 min(at.x - size.x * 0.5f * float(column), at.y - size.y + size.y * 0.5f * float(row));
  return {min, size};
}

}  // namespace

ScreenLayout* ScreenLayout::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<ScreenLayout>() : nullptr;
}

void ScreenLayout::OnComponentEnabled(Component& component) {
  // Appending makes this the placement order: a label disabled and enabled again goes to the back
  // and yields to the others.
  if (auto* label = ComponentAs<WorldText>(&component)) labels.emplace_back(label);
}

void ScreenLayout::OnComponentDisabled(Component& component) {
  // Entries whose label no longer exists are swept out on the same pass.
  if (auto* label = ComponentAs<WorldText>(&component))
    std::erase_if(labels, [label](const Ref<WorldText>& r) { return !r || r.Get() == label; });
}

std::vector<ScreenLayout::HudElement> ScreenLayout::Hud() const {
  std::vector<HudElement> out;
  const UISystem* ui = UISystem::Get();
  if (!ui) return out;
  for (const Graphic* graphic : ui->GraphicsInDrawOrder()) {
    UIRect* rect = graphic->Rect();
    if (!rect || !Shows(*graphic)) continue;
    const LocalRect bounds = rect->ScreenBounds();
    if (bounds.size.x <= 0.0f || bounds.size.y <= 0.0f) continue;
    out.push_back({graphic->node->name, {bounds.min, bounds.size}});
  }
  return out;
}

std::vector<ScreenLayout::Label> ScreenLayout::Labels(glm::ivec2 screen) const {
  const std::optional<DrawnView> view = DrawnView::OfMainCamera(screen);
  return view ? Labels(*view) : std::vector<Label>{};
}

std::vector<ScreenLayout::Label> ScreenLayout::Labels(const DrawnView& view) const {
  std::vector<PixelRect> keepOut;
  for (const HudElement& element : Hud()) keepOut.push_back(element.rect);
  const DrawnPoses* poses = DrawnPoses::Get();
  TextMetrics& metrics = TextMetrics::Shared();
  const glm::vec2 screen(view.size);
  const float minHeight = rule.minHeightAt540 * screen.x / referenceWidth;
  std::vector<Label> out;
  for (const Ref<WorldText>& ref : labels) {
    const WorldText* label = ref.Get();
    if (!label || !label->IsActiveAndEnabled() || label->text.empty() || label->color.a <= faintest) continue;
    // Without DrawnPoses the node's own transform stands in for the drawn one.
    const glm::mat4 world = poses ? poses->DrawnWorld(*label->node) : label->node->LocalToWorld();
    const glm::vec3 at = view.ToScreen(glm::vec3(world[3]));
    // Has to come before the size is worked out, which needs a positive distance.
    if (at.z <= 0.0f) continue;
    const glm::vec2 size = metrics.Measure(label->Runs());
    if (size.y <= 0.0f || size.x <= 0.0f) continue;
    // A label being popped in or out by its own scale keeps that, above the smallest size.
    const float own = std::clamp(label->node->LocalScale().y, 0.0f, 1.0f);
    // The label's size in the world, but no smaller than the minimum. On a screen 1080 wide the
    // default minimum of 16 becomes 32, and a label at half its own scale may go down to 16.
    const float height = std::max(size.y * glm::length(glm::vec3(world[1])) * view.PixelsPerUnitAt(at.z),
                                  std::max(minHeight, label->minScreenHeight * screen.x / referenceWidth) * own);
    const float pixelsPerUnit = height / size.y;
    // Width and height share one factor, so raising the height to the minimum widens the label
    // too.
    const PixelRect wanted = AlignedAround(glm::vec2(at), size * pixelsPerUnit, label->alignment);
    const auto placed = rule.Place(wanted, glm::vec2(at), screen, keepOut);
    if (!placed) continue;
    keepOut.push_back(placed->rect);  // the labels after it keep clear of it too
    Label shown{label, label->Runs(), placed->rect, placed->alpha};
    // Goes from the runs' own units straight to final pixels: text 2 units high placed 32 pixels
    // high gives 16, so a run of size 1 becomes 16.
    const float fit = placed->rect.size.y / size.y;  // a shrunk label's runs shrink with it
    for (TextRun& run : shown.runs) run.size *= fit;
    out.push_back(std::move(shown));
  }
  return out;
}
