#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

class LocalRewardedVideoService;
class Node;
class Text;

// The picture of the local rewarded-video service: while it shows a video, a full-screen
// card over every canvas with a title, the seconds left and, after `skipAfterSeconds`, a
// Skip button. The card is a raycast target over the whole screen, so while it shows no
// press reaches anything under it. It lives with the objects kept across scene loads and
// is built on the first video. Headless runs have it too; they only draw nothing.
class VideoCard : public EngineSystem {
 public:
  static constexpr float skipAfterSeconds = 3.0f;  // of the video's own (unscaled) time
  static constexpr int sortingOrder = 30000;       // over every canvas of a scene

  static VideoCard* Get();  // the current engine's, or null

  // After the frame's updates, so a video asked for this frame covers the screen when the
  // frame is drawn and before the next press is handled.
  void EndFrame() override;

  bool IsShown() const;       // the card covers the screen
  bool SkipOffered() const;   // its Skip button is up
  Node* SkipButton() const;   // null until the first video
  Node* Root() const { return root.Get(); }

 private:
  void Build();
  void Refresh(const LocalRewardedVideoService& video);

  Ref<Node> root;
  Ref<Text> countdown;
  Ref<Node> skip;
};
