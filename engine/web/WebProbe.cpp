// Questions the page's tests ask of the running game, answered as JSON: where the ground,
// the player and the interface texts are on the screen, and hiding them for a frame, so a
// test can compare what the browser shows with and without each (as the desktop render
// tests do with the GL image).
#include <emscripten.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Node.h"
#include "engine/platform/RewardedVideoService.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace {

std::vector<Text*> ShownTexts() {
  std::vector<Text*> texts;
  if (!UISystem::Get()) return texts;
  for (Graphic* g : UISystem::Get()->GraphicsInDrawOrder())
    if (auto* t = dynamic_cast<Text*>(g); t && !t->text.empty() && t->color.a > 0.5f) texts.push_back(t);
  return texts;
}

// The widest renderer with the tag: the field itself for "ground".
const MeshRenderer* Widest(Engine& engine, const std::string& tag) {
  const MeshRenderer* widest = nullptr;
  float area = 0.0f;
  for (Node* n : engine.FindWithTag(tag)) {
    const glm::vec3 s = n->LossyScale();
    if (auto* r = n->GetComponent<MeshRenderer>(); r && s.x * s.z > area) {
      widest = r;
      area = s.x * s.z;
    }
  }
  return widest;
}

nlohmann::json Probe(Engine& engine, const std::string& groundTag, const std::string& playerTag) {
  nlohmann::json out;
  out["screen"] = {Screen::width, Screen::height};
  if (const MeshRenderer* ground = Widest(engine, groundTag)) {
    const glm::vec4 c = ground->EffectiveColor();
    out["ground"] = {c.r, c.g, c.b};
  }
  const auto players = engine.FindWithTag(playerTag);
  if (!players.empty() && Camera::main()) {
    const glm::vec3 p = Camera::main()->WorldToScreenPoint(players.front()->Position() + glm::vec3(0, 1.5f, 0));
    out["player"] = {p.x, p.y};
  }
  out["texts"] = nlohmann::json::array();
  for (Text* t : ShownTexts()) {
    const LocalRect b = t->Rect()->ScreenBounds();
    if (b.size.x > 0.0f && b.Max().y >= 0.0f && b.min.y <= float(Screen::height))
      out["texts"].push_back({b.min.x, b.min.y, b.Max().x, b.Max().y});
  }
  return out;
}

std::vector<std::pair<Ref<Text>, float>> hiddenTexts;
Ref<Node> hiddenNode;  // FindWithTag sees active nodes only, so the hidden one is kept

void HideTexts(bool hidden) {
  if (hidden && hiddenTexts.empty()) {
    for (Text* t : ShownTexts()) {
      hiddenTexts.emplace_back(Ref<Text>(t), t->color.a);
      t->color.a = 0.0f;
    }
    return;
  }
  if (hidden) return;
  for (auto& [text, alpha] : hiddenTexts)
    if (text) text->color.a = alpha;
  hiddenTexts.clear();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* pelmora_probe(const char* groundTag, const char* playerTag) {
  static std::string text;
  Engine* engine = Engine::Current();
  text = engine ? Probe(*engine, groundTag, playerTag).dump() : "{}";
  return text.c_str();
}

// Hides (or shows again) the interface texts ("texts") or the first node with a tag.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_hide(const char* what, int hidden) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  const std::string name(what);
  if (name == "texts") return HideTexts(hidden != 0);
  if (!hidden) {
    if (hiddenNode) hiddenNode->SetActive(true);
    hiddenNode = nullptr;
    return;
  }
  const auto nodes = engine->FindWithTag(name);
  if (nodes.empty() || hiddenNode) return;
  hiddenNode = nodes.front();
  hiddenNode->SetActive(false);
}

// Asks the installed rewarded-video service for a video, as an ad button would.
extern "C" EMSCRIPTEN_KEEPALIVE void pelmora_ad_show(const char* placement) {
  RewardedVideoService::Get().Show(placement);
}
