/*
 * Keeps a root canvas's node centred on the screen and scaled by scaleFactor. Refresh lets an
 * enabled scaler set the factor, then places the node unless the recorded inputs of the last
 * placement still hold. The private checks compare those inputs, so repeated refreshes cost
 * little.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Node.h"
#include "engine/core/SameBits.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UISystem.h"

PEL_REGISTER_COMPONENT(Canvas);

void Canvas::OnEnable() {
  if (UISystem* ui = UISystem::Get()) ui->AddCanvas(*this);
  Refresh();
}

void Canvas::OnDisable() {
  if (UISystem* ui = UISystem::Get()) ui->RemoveCanvas(*this);
}

bool Canvas::IsRootCanvas() const {
  for (Node* n = node->GetParent(); n; n = n->GetParent())
    if (n->GetComponent<Canvas>()) return false;
  return true;
}

// A 1920 x 1080 screen at scale factor 2 is 960 x 540 canvas units.
glm::vec2 Canvas::Size() const {
  return glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / scaleFactor;
}

void Canvas::Refresh() {
  if (!IsRootCanvas()) return;
  // Must come before the checks below, as Apply overwrites scaleFactor.
  if (CanvasScaler* scaler = scalerLookup.Find(node); scaler && scaler->IsEnabled()) scaler->Apply();
  // The negated comparison catches NaN as well as 0 and negative factors.
  if (!(scaleFactor > 0.0f) || !std::isfinite(scaleFactor)) {
    Debug::LogWarning("Canvas '" + node->Path() + "': scale factor must be above 0; using 1");
    scaleFactor = 1.0f;
  }
  if (PlacementHolds()) return;
  PlaceOverScreen();
  const Node* parent = node->GetParent();
  // Recorded only after placing, so that placedGeneration includes the pose changes just made;
  // taken earlier, it could fail the next check and place the node again.
  placement = {.parentWorld = parent ? parent->WorldVersion() : 0,
               .parentRotation = parent ? parent->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
               .width = Screen::width,
               .height = Screen::height,
               .scaleFactor = scaleFactor};
  placedNode = node;
  placedGeneration = node->PoseGeneration();
}

// The cheap checks first: a canvas is refreshed by every query of a rectangle on it.
bool Canvas::PlacementHolds() const {
  if (!OwnPlacementHolds()) return false;
  const Node* parent = node->GetParent();
  // A parent version of 0 is what Refresh records for a node without a parent.
  if (!parent) return placement.parentWorld == 0;
  return placement.parentWorld == parent->WorldVersion() && SameBits(placement.parentRotation, parent->Rotation());
}

void Canvas::PlaceOverScreen() {
  node->SetPosition({Screen::width * 0.5f, Screen::height * 0.5f, 0.0f});
  node->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  node->SetLocalScale(glm::vec3(scaleFactor));
}

bool Canvas::OwnPlacementHolds() const {
  return placedNode == node && placedGeneration == node->PoseGeneration() && placement.width == Screen::width &&
         placement.height == Screen::height && SameBits(placement.scaleFactor, scaleFactor);
}

bool Canvas::KeptPlacementHolds() const {
  if (scalerLookup.FoundIsQueued()) return false;
  // An enabled scaler that would change the factor makes the placement stale, even if the node has
  // not moved.
  if (const CanvasScaler* scaler = scalerLookup.Found(); scaler && scaler->IsEnabled() && !scaler->KeptScaleHolds(scaleFactor))
    return false;
  return OwnPlacementHolds();
}
