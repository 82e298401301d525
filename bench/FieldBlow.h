// One blow of the player on fifty of the scene's own corn plants beside it, as the blow
// benchmarks stage it: plants grown and cleared outside the timing. Laid out as the game's
// fields do (each plant grown by its plot, plots 2.8 apart, the pickups kept by their plot), or
// packed: bare plants 1 apart, closer than any field has them (their trigger volumes overlap),
// so the seeds of neighbours collide too. Bare plants grow in over a second (a scale tween from
// flat) and a player hits them grown, so the blow waits for that: hit while flat, every seed
// would start inside the ground.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bench/GameRun.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/CornScript.h"
#include "game/player/PlayerMovement.h"
#include "game/state/GameController.h"

namespace bench {

class FieldBlow {
 public:
  FieldBlow(GameRun& run, bool packed) : run(run), packed(packed) {}

  // Grows the fifty plants in the player's reach. Empty on success, else what went wrong.
  std::string Grow() {
    Node* grower = run.engine->FindTemplate(packed ? "CornPlant" : "CornPlot");
    if (!grower) return "no CornPlant or CornPlot template";
    Node& player = *GameController::_instance->mainPlayer;
    movement = player.GetComponent<PlayerMovement>();
    const float gap = packed ? 1.0f : 2.8f;
    const glm::vec3 at = player.Position() + (packed ? glm::vec3(0.0f, 0.0f, 40.0f) : glm::vec3(-12.0f, 0.2f, 36.0f));
    for (int i = 0; i < 50; ++i) {
      grown.push_back(Instantiate(grower));
      grown.back()->SetPosition(at + gap * glm::vec3(float(i % 10), 0.0f, float(i / 10)));
    }
    run.Frames(packed ? 70 : 2);
    // In reach only now: a player with plants in reach punches on its own.
    for (Node* n : grown)
      if (auto* plant = n->GetComponentInChildren<CornScript>()) movement->corns.push_back(plant);
    return movement->corns.size() == grown.size() ? "" : "a plant did not grow";
  }

  void Blow() { movement->OnHitCorns(1); }

  // The plants, their pickups and what flew onto the farmer go. The pickups made, counted.
  int Clear() {
    int pickups = 0;
    movement->corns.clear();
    for (Node* n : grown) Destroy(n);
    grown.clear();
    for (auto* pickup : run.engine->SceneRoot().GetComponentsInChildren<Collectibles>()) {
      ++pickups;
      if (!pickup->done) Destroy(pickup->node);
    }
    while (Node* carried = movement->GetCorn()) Destroy(carried);
    run.Frames(1);
    return pickups;
  }

 private:
  GameRun& run;
  bool packed;
  PlayerMovement* movement = nullptr;
  std::vector<Node*> grown;
};

}  // namespace bench
