#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Animator;

// A house where the player learns punch styles. Its trigger volume is the entrance: walking
// in opens the master panel, frames the house with the camera and puts the player on a mark
// inside. The master figure shows a style by playing the state named by its number.
class MasterHouse : public Component {
  PEL_COMPONENT(MasterHouse, Component)

  Ref<Animator> anim;    // the master figure; states "0", "1", ... one per style
  int number = 1;        // the style the figure shows while idle
  Ref<Node> playerPos;   // where the player stands inside, and which way the body faces
  Ref<Node> camPos;      // the camera's position and angles while the panel is open
  float camZoom = 0.0f;  // the camera zoom while the panel is open
  float viewFrom = 0.0f; // world units from the camera where the view starts drawing; 0: all
  // The styles this house teaches (rows of the master panel); empty: every style.
  std::vector<int> styles;

  bool Teaches(int style) const;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void PlayStyle(int style);  // the figure plays the state named by `style`

  void Reflect(FieldVisitor& v) override;
};
