/*
 * Creates the harvest effects on request: floating texts, corn pickups made from seeds, and flying
 * money. Callers reach it through `_instance`, which Awake sets and OnDestroy clears. Texts are
 * recycled through TakeText and free themselves by going inactive, while pickups and money objects
 * are instantiated for each call. A missing template makes the request do nothing.
 */
#include "game/harvest/ParticleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "game/harvest/Collectibles.h"
#include "game/harvest/MoneyParticle.h"
#include "game/harvest/ParticleObject.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(ParticleManager);

void ParticleManager::Awake() { _instance = this; }

void ParticleManager::OnDestroy() {
  // An older manager destroyed after a newer one has registered must not clear the newer one's
  // entry.
  if (_instance == this) _instance = nullptr;
}

void ParticleManager::ResetStatics() { _instance = nullptr; }

void ParticleManager::PlayBuildingPop(const glm::vec3& _pos) {
  if (buildingPop) buildingPop->PlayAt(_pos);
}

// The first free text, else (once 20 exist) the next showing one in turn, else a new one.
Node* ParticleManager::TakeText() {
  for (const Ref<Node>& entry : texts)
    if (entry && !entry->IsActive()) return entry.Get();
  if (static_cast<int>(texts.size()) >= poolSize) {
    // Advances before use: the first reuse takes entry 1, and after entry 19 it wraps to 0. The
    // text taken is still showing, and its old message is replaced.
    textIterator = textIterator + 1 >= static_cast<int>(texts.size()) ? 0 : textIterator + 1;
    return texts[static_cast<size_t>(textIterator)].Get();
  }
  if (!moneyTxt) return nullptr;
  Node* made = Instantiate(moneyTxt.Get());
  texts.push_back(made);
  return made;
}

void ParticleManager::TextMoney(const std::string& _txt) {
  Node* text = TakeText();
  if (!text) return;
  text->SetActive(true);
  text->SetParent(node, true);
  if (auto* particle = text->GetComponent<MoneyParticle>()) particle->Set(_txt);
  GameController* controller = GameController::_instance;
  const glm::vec3 base = controller && controller->mainPlayer ? controller->mainPlayer->Position() : glm::vec3(0.0f);
  // Drawn into named variables because C++ does not fix the order in which call arguments are
  // evaluated; this way the same random sequence gives the same offsets. The text lands 2 units
  // above the player and up to 1 to each side, or around the origin without a player.
  const float a = Random::Range(-1.0f, 1.0f);
  const float b = Random::Range(-1.0f, 1.0f);
  text->SetPosition(base + glm::vec3(a, 2.0f, b));
}

Node* ParticleManager::CreateCollectible(Node* _trans, int _num) {
  if (!collectible || !_trans) return nullptr;
  // Placed at the seed as it is made, so its body and collider start out there.
  Node* pickup = Instantiate(collectible.Get(), _trans->Position(), _trans->Rotation());
  if (auto* c = pickup->GetComponent<Collectibles>()) {
    c->value = GameController::CornWorth(_num);
    c->number = _num;
  }
  // The seed itself becomes the pickup's visible body: at the pickup's place, turned over, as
  // large in the world as it was (only its size is kept, so nothing else is worked out anew).
  const glm::vec3 seedScale = _trans->LossyScale();
  _trans->SetParent(pickup, false);
  // Must follow SetParent, since the local scale needed for a given world size depends on the new
  // parent.
  _trans->SetLossyScale(seedScale);
  _trans->SetLocalEulerAngles(glm::vec3(180.0f, 0.0f, 0.0f));
  _trans->SetLocalPosition(glm::vec3(0.0f));
  // Read after the rescale, so it is the size under the pickup. The x scale stands for all three
  // axes: 0.5 pops to 0.8 on each, and seeds at 2 or more keep their size.
  const float x = _trans->LocalScale().x;
  if (x < 2.0f) Tween::Scale(_trans, glm::vec3(x + 0.3f), 1.0f).SetEase(Ease::outElastic);
  return pickup;
}

// Scatters `_count` money objects around `_start` and sends each to `_end`; a count of 0 or less
// makes none.
void ParticleManager::BunchOfDeposite(Node* _start, Node* _end, int _count, bool _withDelay) {
  if (!moneyObject || !_start) return;
  for (int i = 0; i < _count; ++i) {
    Node* money = Instantiate(moneyObject.Get());
    const glm::vec3 from = _start->Position();
    const float a = Random::Range(-1.0f, 1.0f);
    const float b = Random::Range(-1.0f, 1.0f);
    // A world height, unlike the x and z offsets, which are relative to `_start`.
    const float h = Random::Range(2.0f, 5.0f);
    money->SetPosition(glm::vec3(from.x + a, h, from.z + b));
    const float p = static_cast<float>(Random::Range(0, 180));
    const float q = static_cast<float>(Random::Range(0, 180));
    const float r = static_cast<float>(Random::Range(0, 180));
    money->SetEulerAngles(glm::vec3(p, q, r));
    auto* flight = money->GetComponent<ParticleObject>();
    if (_withDelay) {
      money->SetLocalScale(glm::vec3(0.1f));
      // The pop begins within 0.2 s and lasts 1 s, while GoToPosDelay holds the flight back for 1
      // s, so the object has mostly grown before it leaves.
      Tween::Scale(money, glm::vec3(1.0f), 1.0f).SetEase(Ease::outElastic).SetDelay(Random::Range(0.0f, 0.2f));
      if (flight) flight->GoToPosDelay(_end);
    } else if (flight) {
      flight->GoToPos(_end);
    }
  }
}

void ParticleManager::Reflect(FieldVisitor& v) {
  v.Field("collectible", collectible);
  v.Field("moneyObject", moneyObject);
  v.Field("moneyTxt", moneyTxt);
  v.Field("texts", texts);
  v.Field("buildingPop", buildingPop);
}
