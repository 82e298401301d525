/*
 * Plays one floating text: Set writes the string and restarts two tweens and the hide routine, so
 * a node still showing can be reused.
 */
#include "game/harvest/MoneyParticle.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WorldText.h"

PEL_REGISTER_COMPONENT(MoneyParticle);

void MoneyParticle::Set(const std::string& _txt) {
  if (txt) txt->text = _txt;
  if (holder) {
    // Killed before the reset, or a tween left from the last call would go on moving the holder.
    Tween::Kill(holder.Get());
    holder->SetLocalPosition(glm::vec3(0.0f));
    Tween::MoveLocal(holder.Get(), glm::vec3(0.0f, 3.0f, 0.0f), 0.3f).SetEase(Ease::outSine);
  }
  if (txt) {
    Node* label = txt->node;
    Tween::Kill(label);
    label->SetLocalScale(glm::vec3(0.0f));
    Tween::Scale(label, glm::vec3(1.0f), 1.0f).SetEase(Ease::outElastic);
  }
  // An earlier call's pending hide would otherwise cut the new text short.
  StopRoutine(this, "TextHide");
  StartRoutine(this, "TextHide", TextHide());
}

Routine MoneyParticle::TextHide() {
  co_await WaitForSeconds(0.5f);
  node->SetActive(false);
}

void MoneyParticle::Reflect(FieldVisitor& v) {
  v.Field("txt", txt);
  v.Field("holder", holder);
}
