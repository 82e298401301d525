#include "game/player/Grid3D.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(Grid3D);

namespace {

// The main player's carried stack, or null while there is no player.
const std::vector<Ref<Node>>* PlayerStack() {
  GameController* controller = GameController::_instance;
  if (!controller || !controller->mainPlayer) return nullptr;
  auto* player = controller->mainPlayer->GetComponent<PlayerMovement>();
  return player ? &player->cornTransforms : nullptr;
}

}  // namespace

void Grid3D::Update() { SetPosition(); }

int Grid3D::HiddenCount(int _count) const {
  const int layer = LayerSize();
  if (layer < 1) return 0;
  const int beyond = std::max(0, _count - VisibleBudget());
  return layer * (beyond / layer);
}

glm::vec3 Grid3D::SlotPosition(int _k, int _count) const {
  const int layer = std::max(1, LayerSize());
  const int row = std::max(1, fixRow);
  const int j = _k % layer;
  const int column = j % row;
  const int depth = j / row;
  const int height = _k / layer;
  const int across = std::min(fixRow, _count);
  return {(sizeX + spaceX) * static_cast<float>(column) - (sizeX / 2 + spaceX / 2) * static_cast<float>(across - 1),
          spaceZ * static_cast<float>(height), (sizeY + spaceY) * static_cast<float>(depth)};
}

float Grid3D::GlideShare() { return std::min(1.0f, 10.0f * Time::deltaTime); }

void Grid3D::Glide(Node& item, const glm::vec3& target) const {
  const float t = GlideShare();
  item.SetLocalPosition(item.LocalPosition() + (target - item.LocalPosition()) * t);
}

void Grid3D::HideItems(const std::vector<Ref<Node>>& source, int from, int to, bool deactivate) const {
  for (int i = from; i < to; ++i) {
    Node* item = source[static_cast<size_t>(i)].Get();
    if (!item) continue;
    item->SetLocalPosition(glm::vec3(0.0f));
    if (deactivate) item->SetActive(false);
  }
}

void Grid3D::SetPosition() {
  const std::vector<Ref<Node>>* source = PlayerStack();
  if (!source || source->empty()) return;
  // The stack changes only at its top (and when it is emptied), so the same count with the
  // same bottom and top is the same stack; a stack refilled to the count last seen is not.
  const int count = static_cast<int>(source->size());
  const bool rebuilt = count != lastCount || source->front() != lastBottom || source->back() != lastTop;
  if (rebuilt) {
    Rebuild(*source);
    lastCount = count;
    lastBottom = source->front();
    lastTop = source->back();
  }
  LayOut(_live, 0, count, rebuilt);
}

// A pass that moved nothing at this glide share would move nothing again, until an item is
// touched from outside, the list changes or the share changes. The fingerprint is taken only
// once the items rest, so a stack on the move pays for its layout alone.
void Grid3D::LayOut(const std::vector<Ref<Node>>& items, size_t from, int count, bool changed) {
  const float share = GlideShare();
  if (!changed && resting && share == restingShare && PoseSum(items, from) == restingPoses) return;
  bool moved = false;
  int k = 0;
  for (size_t i = from; i < items.size(); ++i) {
    Node* item = items[i].Get();
    if (!item) continue;  // destroyed items give up their slot
    const uint64_t pose = item->PoseGeneration();
    moved = moved || !item->IsActive();
    item->SetActive(true);
    Glide(*item, SlotPosition(k++, count));
    item->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    moved = moved || item->PoseGeneration() != pose;
  }
  resting = !moved;
  restingShare = share;
  if (resting) restingPoses = PoseSum(items, from);
}

// A fingerprint of which items are laid out and of their poses: pose generations only grow,
// so it changes when any item moves, turns, changes parent, is switched off or replaced.
uint64_t Grid3D::PoseSum(const std::vector<Ref<Node>>& items, size_t from) {
  uint64_t sum = 0;
  for (size_t i = from; i < items.size(); ++i) {
    const Node* item = items[i].Get();
    if (!item) continue;
    const uint64_t pose = item->IsActive() ? item->PoseGeneration() : ~uint64_t(0);
    const uint64_t id = uint64_t(item->GetHandle().index) << 32 | item->GetHandle().generation;
    const uint64_t h = id * 0x9E3779B97F4A7C15ull ^ pose * 0xBF58476D1CE4E5B9ull;
    sum += h ^ (h >> 29);
  }
  return sum;
}

void Grid3D::SetPosition(const std::vector<Ref<Node>>*) {}

// The stack only changes at its top, so the layers hidden by the last rebuild are still the
// bottom of the list as long as the last item of the highest of them still sits at its index.
// Only the layers that changed are touched, so a rebuild costs the visible budget rather
// than the whole stack; if the bottom was replaced, every hidden layer is hidden again.
void Grid3D::Rebuild(const std::vector<Ref<Node>>& source) {
  const int count = static_cast<int>(source.size());
  const int layer = LayerSize();
  const int hidden = HiddenCount(count);
  const int wanted = layer > 0 ? hidden / layer : 0;
  int kept = std::min(static_cast<int>(hiddenLayerEnds.size()), wanted);
  if (kept > 0 && !(source[static_cast<size_t>(kept * layer - 1)] == hiddenLayerEnds[static_cast<size_t>(kept - 1)]))
    kept = 0;
  HideItems(source, kept * layer, hidden, true);
  hiddenLayerEnds.resize(static_cast<size_t>(kept));
  for (int l = kept; l < wanted; ++l) hiddenLayerEnds.push_back(source[static_cast<size_t>((l + 1) * layer - 1)]);
  _live.assign(source.begin() + hidden, source.end());
}

void Grid3D::Reflect(FieldVisitor& v) {
  v.Field("sizeX", sizeX);
  v.Field("sizeY", sizeY);
  v.Field("spaceX", spaceX);
  v.Field("spaceY", spaceY);
  v.Field("spaceZ", spaceZ);
  v.Field("fixColumn", fixColumn);
  v.Field("fixRow", fixRow);
  v.Field("maxSize", maxSize);
}
