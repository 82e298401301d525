/*
 * Opens the same confetti twice on a small canvas and checks each time that its pieces shoot up,
 * expire after their lifetime and are the same twenty nodes again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "game/effects/Confetti.h"

namespace {

// Confetti on a canvas, configured while inactive as the scene loader does.
struct ConfettiScene {
  Engine engine;
  Node* canvas = engine.CreateNode("Canvas");
  Node* node = engine.CreateNode("Confetti", canvas);
  Confetti* confetti = nullptr;

  ConfettiScene() {
    canvas->AddComponent<Canvas>();
    node->AddComponent<UIRect>();
    // The node stays inactive until the test opens it, so piece, count and colors are set before
    // the first activation.
    node->SetActive(false);
    Node* piece = engine.CreateNode("Piece", &engine.TemplateRoot());
    piece->AddComponent<UIRect>();
    piece->AddComponent<Image>();
    confetti = node->AddComponent<Confetti>();
    confetti->piece = piece;
    confetti->count = 20;
    confetti->colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  }
  // Advances in whole 0.05 s frames, so the time run is rounded up, not cut short.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) engine.Frame(0.05f);
  }
  float HighestPiece() const {
    float top = -1e9f;
    for (int i = 0; i < node->ChildCount(); ++i) top = std::max(top, node->GetChild(i)->LocalPosition().y);
    return top;
  }
};

TEST(Confetti, EveryOpeningShootsThePiecesUpAndTheyAreGoneAfterTheirLifetime) {
  ConfettiScene s;
  // The second round would count 40 children if an opening made new pieces.
  for (int opening = 0; opening < 2; ++opening) {
    s.node->SetActive(true);
    EXPECT_EQ(s.confetti->Flying(), 20);
    EXPECT_EQ(s.node->ChildCount(), 20) << "pieces are made once and reused";
    s.Run(0.3f);
    EXPECT_GT(s.HighestPiece(), 200.0f) << "they fly up first";
    s.Run(s.confetti->lifetime);
    EXPECT_EQ(s.confetti->Flying(), 0);
    s.node->SetActive(false);
  }
}

}  // namespace
