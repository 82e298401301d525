#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CornHolderScript;

// A corn plant: every hit knocks seeds off, each becoming a corn pickup; the last seed
// completes the plant, which collapses, lets its plot wait to regrow, pays down a linked
// building, gives the player rank progress and is removed 1 s later. Its collider carries
// the tag "corn".
class CornScript : public Component {
  PEL_COMPONENT(CornScript, Component)
  Ref<Node> rotateBody;          // the visible body: turned at random on Set, wobbles on hits
  glm::vec3 rotBodyScale{1.0f};  // local scale of rotateBody captured by Set
  std::vector<Ref<Node>> seeds;  // seeds still on the plant, each with a renderer
  std::vector<Ref<Node>> leaf;   // flap on hits, fold down on completion
  bool complete = false;         // the last seed is gone; never reset
  int cornMatNum = 0;            // corn kind: material, pickup kind, toughness 10 × kind
  Ref<CornHolderScript> cornHolder;  // the plot that grew this plant, if any
  Ref<Component> building;       // a PayableBuilding paid down by 100 on completion, if any

  float GetPercent() const;  // magnet chance: base plus 0.02 per magnet level
  void Set(int _matNum, bool _scale);
  void GetHit(int _amount, bool _player);

  void Start() override;
  void Reflect(FieldVisitor& v) override;

 private:
  void Wobble();
  void KnockOffSeed(bool _player);
  void Complete(bool _player);
  float basePercent = 0.05f;
};
