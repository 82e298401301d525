/*
 * Makes the pieces once as clones of a template, then on every activation resets each one and lets
 * Update carry it until its age reaches the lifetime. A piece's node being active is the only sign
 * that it still flies: Launch switches it on, Move switches it off, and both Update and Flying
 * read it.
 */
#include "game/effects/Confetti.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

PEL_REGISTER_COMPONENT(Confetti);

namespace {
constexpr float fadeShare = 0.3f;  // the last share of a piece's life it fades over
constexpr float degToRad = 0.017453293f;
}  // namespace

void Confetti::OnEnable() {
  // Without a template the list stays empty, so the next activation tries again.
  if (pieces.list.empty()) Make();
  for (Piece& p : pieces.list) Launch(p);
}

void Confetti::Make() {
  if (!piece) return;
  for (int i = 0; i < count; ++i) {
    Node* clone = Instantiate(piece.Get(), node);
    clone->SetActive(true);
    Piece p;
    p.rect = clone->GetComponent<UIRect>();
    p.image = clone->GetComponent<Image>();
    // Kept apart from the image, whose colour Move overwrites with the faded one.
    if (p.image) p.color = p.image->color;
    pieces.list.push_back(p);
  }
}

void Confetti::Launch(Piece& p) {
  // 90 degrees is straight up, so a spread of 70 gives headings from 20 to 160.
  const float heading = (90.0f + Random::Range(-spreadAngle, spreadAngle)) * degToRad;
  const float launch = speed * (1.0f - speedVariation * Random::Range(0.0f, 1.0f));
  p.position = glm::vec2(0.0f);
  p.velocity = launch * glm::vec2(std::cos(heading), std::sin(heading));
  p.angle = Random::Range(0.0f, 360.0f);
  p.turn = Random::Range(-spin, spin);
  p.age = 0.0f;
  if (!colors.empty()) p.color = colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
  if (p.rect) p.rect->node->SetActive(true);
  // A zero step puts the piece at its start at full colour before it is first updated.
  Move(p, 0.0f);
}

void Confetti::Update() {
  const float dt = Time::deltaTime;
  for (Piece& p : pieces.list)
    if (p.rect && p.rect->node->IsActive()) Move(p, dt);
}

// Air drag keeps the pieces from falling like stones; the fall speed tends to a flutter.
void Confetti::Move(Piece& p, float dt) {
  p.age += dt;
  if (p.age >= lifetime) {
    p.rect->node->SetActive(false);
    return;
  }
  p.velocity.y -= gravity * dt;
  // The floor of 0 keeps a frame longer than 2/3 s from reversing the velocity. In short steps the
  // fall nears gravity / 1.5, or 1600 for 2400.
  p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);
  p.position += p.velocity * dt;
  p.angle += p.turn * dt;
  p.rect->SetAnchoredPosition(p.position);
  p.rect->node->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, p.angle));
  // With a lifetime of 2 s the fade starts at 1.4 s; at 1.7 s, left is 0.15 and the alpha is
  // halved.
  const float left = 1.0f - p.age / lifetime;
  if (p.image) p.image->color = glm::vec4(glm::vec3(p.color), p.color.a * std::min(1.0f, left / fadeShare));
}

int Confetti::Flying() const {
  return static_cast<int>(std::count_if(pieces.list.begin(), pieces.list.end(),
                                        [](const Piece& p) { return p.rect && p.rect->node->IsActive(); }));
}

void Confetti::Reflect(FieldVisitor& v) {
  v.Field("piece", piece);
  v.Field("count", count);
  v.Field("colors", colors);
  v.Field("speed", speed);
  v.Field("speedVariation", speedVariation);
  v.Field("spreadAngle", spreadAngle);
  v.Field("gravity", gravity);
  v.Field("lifetime", lifetime);
  v.Field("spin", spin);
}
