#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ParticleBurst;

// The effect manager: turns plant seeds into corn pickups, shows floating texts above the
// player from a pool of at most 20, sends money objects flying to a target, and plays the
// pop where a building opens. Reached through `_instance`.
class ParticleManager : public Component {
  PEL_COMPONENT(ParticleManager, Component)
  static inline ParticleManager* _instance = nullptr;  // set on creation

  Ref<Node> collectible;        // template of a corn pickup
  Ref<Node> moneyObject;        // template of a money object (ParticleObject)
  Ref<Node> moneyTxt;           // template of a floating text (MoneyParticle)
  std::vector<Ref<Node>> texts;  // the pool of floating texts made so far
  Ref<ParticleBurst> buildingPop;

  static constexpr int poolSize = 20;

  void Awake() override;
  void OnDestroy() override;

  void PlayBuildingPop(const glm::vec3& _pos);
  void TextMoney(const std::string& _txt);
  // Turns the seed `_trans` into a pickup of kind `_num` that falls from where the seed was.
  Node* CreateCollectible(Node* _trans, int _num);
  void BunchOfDeposite(Node* _start, Node* _end, int _count, bool _withDelay);

  void Reflect(FieldVisitor& v) override;
  static void ResetStatics();  // tests

 private:
  Node* TakeText();
  int textIterator = 0;  // the pool entry reused last
};
