#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

// Lays a list of carried items out as a block on a carrier's back: `fixRow` items across
// (local x), `fixColumn` rows deep (local z) and layers upward (local y). Items glide toward
// their slots; past the visible budget the oldest items are hidden a whole layer at a time.
// All positions are local to this node, whose children the items are.
//
// This base grid lays out the main player's carried stack by itself every frame.
class Grid3D : public Component {
  PEL_COMPONENT(Grid3D, Component)
  float sizeX = 1.0f;   // item width (local x)
  float sizeY = 1.0f;   // item depth (local z)
  float spaceX = 1.0f;  // gap between items across
  float spaceY = 1.0f;  // gap between rows
  float spaceZ = 1.0f;  // layer height (local y)
  int fixColumn = 5;    // rows per layer, along local z; at least 1
  int fixRow = 5;       // items per row, along local x; at least 1
  int maxSize = 20;     // full layers in the visible budget
  std::vector<Ref<Node>> _live;  // the items being laid out, oldest first

  void Update() override;
  virtual void SetPosition();
  virtual void SetPosition(const std::vector<Ref<Node>>* _objList);

  int LayerSize() const { return fixColumn * fixRow; }
  int VisibleBudget() const { return LayerSize() * maxSize; }
  // How many of the oldest of `_count` items are hidden: whole layers beyond the budget.
  int HiddenCount(int _count) const;
  // The target local position of the k-th laid-out item when the source holds `_count`.
  glm::vec3 SlotPosition(int _k, int _count) const;

  void Reflect(FieldVisitor& v) override;

 protected:
  // One frame's (or physics step's) glide of an item toward its slot: this share of the way.
  static float GlideShare();
  void Glide(Node& item, const glm::vec3& target) const;
  // Lays out items[from...] (active, upright, gliding to their slots among `count`), unless
  // the last pass left every one of them resting where it is and `changed` is false.
  void LayOut(const std::vector<Ref<Node>>& items, size_t from, int count, bool changed);
  // Every hidden item goes to the origin; `deactivate` also switches it off.
  void HideItems(const std::vector<Ref<Node>>& source, int from, int to, bool deactivate) const;

 private:
  void Rebuild(const std::vector<Ref<Node>>& source);
  static uint64_t PoseSum(const std::vector<Ref<Node>>& items, size_t from);

  int lastCount = 0;
  Ref<Node> lastBottom, lastTop;  // the stack's ends at the last rebuild
  bool resting = false;       // the last pass moved nothing
  uint64_t restingPoses = 0;  // PoseSum() after that pass
  float restingShare = -1.0f;  // and its glide share
  // The last item of every layer hidden by the last rebuild, so a rebuild touches only
  // the layers that changed.
  std::vector<Ref<Node>> hiddenLayerEnds;
};
