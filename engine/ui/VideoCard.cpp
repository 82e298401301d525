/*
 * At the end of each frame EndFrame asks the local video service whether a video is showing. If
 * not, the card is switched off; if so, it is built when there is none yet, switched on and
 * refreshed from the service's clock. The card only reads the service, apart from Skip, which the
 * button's click runs. The node tree is kept and reused between videos, so whatever changes during
 * or between them belongs in Refresh and not in Build.
 */
#include "engine/ui/VideoCard.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/platform/LocalRewardedVideoService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

// After the platform system, which advances the video.
PEL_REGISTER_SYSTEM(VideoCard, SystemOrder::platform + 1);

namespace {

// Laid out for a portrait phone of 1080 x 1920 and scaled to the screen.
const glm::vec2 reference{1080.0f, 1920.0f};

// Position and size are in units of the reference resolution, anchor and pivot are fractions.
// Braces that stop early keep the remaining defaults, so most elements below leave out the pivot
// and stay centred on their anchor.
struct Place {
  glm::vec2 anchor{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
  glm::vec2 pivot{0.5f};
};

// Both anchors get the same point, so sizeDelta is the element's whole size. Build spreads the
// anchors afterwards for the one element that stretches.
Node* AddElement(Node* parent, const std::string& name, const Place& place) {
  Node* n = Engine::Current()->CreateNode(name, parent);
  auto* rect = n->AddComponent<UIRect>();
  rect->anchorMin = rect->anchorMax = place.anchor;
  rect->anchoredPosition = place.position;
  rect->sizeDelta = place.size;
  rect->pivot = place.pivot;
  return n;
}

Image* AddImage(Node* parent, const std::string& name, const Place& place, const std::string& sprite, glm::vec4 color) {
  auto* image = AddElement(parent, name, place)->AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  // Pictures and labels take no presses, so the label on the Skip button does not stand in the
  // button's way.
  image->raycastTarget = false;
  return image;
}

Text* AddText(Node* parent, const std::string& name, const Place& place, const std::string& text, float size,
              glm::vec4 color) {
  auto* label = AddElement(parent, name, place)->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->raycastTarget = false;
  label->bestFit = true;
  return label;
}

// The service is looked up at the click and not captured when the card is built, because the card
// outlives a single video.
void Skip() {
  if (LocalRewardedVideoService* video = LocalRewardedVideoService::Current()) video->Skip();
}

}  // namespace

VideoCard* VideoCard::Get() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<VideoCard>() : nullptr;
}

void VideoCard::EndFrame() {
  const LocalRewardedVideoService* video = LocalRewardedVideoService::Current();
  const bool showing = video && video->IsShowing();
  if (!showing) {
    // Before the first video there is no card to hide.
    if (root) root->SetActive(false);
    return;
  }
  // Build has to come before Refresh, which uses the countdown and the Skip node without checking
  // them.
  if (!root) Build();
  root->SetActive(true);
  Refresh(*video);
}

void VideoCard::Refresh(const LocalRewardedVideoService& video) {
  const float left = video.SecondsLeft();
  // Rounded up, so 2.1 seconds left reads 3 and 0 appears only when no time is left.
  countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
  // Time played is the length less what is left: a 30-second video with 27 left has played 3, and
  // Skip appears. Set both ways each frame, so the next video starts without it.
  skip->SetActive(video.videoSeconds - left >= skipAfterSeconds);
}

bool VideoCard::IsShown() const { return root && root->IsActiveInHierarchy(); }
// Asks the hierarchy, because the Skip node keeps its own active flag when only the root is
// switched off.
bool VideoCard::SkipOffered() const { return skip && skip->IsActiveInHierarchy(); }
Node* VideoCard::SkipButton() const { return skip.Get(); }

// The backdrop takes every press; only the Skip button on it answers one.
void VideoCard::Build() {
  Engine& engine = *Engine::Current();
  Node* card = engine.CreateNode("VideoCard", &engine.KeepAliveRoot());
  card->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  auto* scaler = card->AddComponent<CanvasScaler>();
  scaler->referenceResolution = reference;
  scaler->matchWidthOrHeight = 0.5f;
  Node* back = AddElement(card, "Backdrop", {});
  auto* backRect = back->GetComponent<UIRect>();
  // Anchors on opposite corners with no extra size cover the whole canvas at any aspect ratio.
  backRect->anchorMin = glm::vec2(0.0f);
  backRect->anchorMax = glm::vec2(1.0f);
  backRect->sizeDelta = glm::vec2(0.0f);
  // Added directly, because AddImage would turn off the raycast target that lets the backdrop take
  // presses.
  auto* backdrop = back->AddComponent<Image>();
  backdrop->sprite = "square";
  backdrop->color = {0.04f, 0.05f, 0.09f, 1.0f};

  Image* screen = AddImage(back, "Screen", {{0.5f, 0.5f}, {0, 160}, {920, 518}}, "card", {0.17f, 0.22f, 0.33f, 1});
  AddImage(screen->node, "Play", {{0.5f, 0.5f}, {12, 0}, {170, 190}}, "arrow", {1, 1, 1, 0.85f});
  Image* badge = AddImage(back, "Badge", {{0, 1}, {50, -60}, {130, 70}, {0, 1}}, "pill", {1.0f, 0.8f, 0.2f, 1});
  AddText(badge->node, "Label", {{0.5f, 0.5f}, {0, 0}, {110, 60}}, "AD", 44,
          {0.15f, 0.1f, 0.05f, 1});
  AddText(back, "Title", {{0.5f, 0.5f}, {0, -230}, {960, 110}}, "Rewarded video", 80, {1, 1, 1, 1});
  AddText(back, "Hint", {{0.5f, 0.5f}, {0, -320}, {960, 70}}, "Watch to the end for your reward", 44,
          {0.75f, 0.8f, 0.9f, 1});
  Image* ring = AddImage(back, "Ring", {{0.5f, 0.5f}, {0, -500}, {190, 190}}, "ring", {1.0f, 0.8f, 0.2f, 1});
  countdown = AddText(ring->node, "Seconds", {{0.5f, 0.5f}, {0, 0}, {150, 120}}, "", 96, {1, 1, 1, 1});

  Image* skipImage = AddImage(back, "Skip", {{1, 1}, {-40, -50}, {280, 120}, {1, 1}}, "pill", {1, 1, 1, 1});
  // AddImage turned this off; without it the button would get no press.
  skipImage->raycastTarget = true;
  AddText(skipImage->node, "Label", {{0.5f, 0.5f}, {0, 0}, {240, 90}}, "Skip  >", 56, {0.12f, 0.14f, 0.2f, 1});
  skipImage->node->AddComponent<Button>()->onClick.AddListener(Skip);
  skip = skipImage->node;
  // EndFrame takes a set root to mean that the countdown and Skip nodes exist too.
  root = card;
}
