#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

PEL_REGISTER_SYSTEM(TweenSystem, SystemOrder::tweens);

namespace {

// An id is a serial above the tween's slot. Serials are unique across engines, so a handle kept
// from an earlier engine never finds a tween of the next one.
constexpr int slotBits = 24;
constexpr uint64_t slotMask = (uint64_t{1} << slotBits) - 1;
uint64_t nextSerial = 1;

// Frame times summed in float miss exact sums by a few ulps; without this slack a 1 s
// tween at 60 frames per second would end one frame late.
constexpr float slack = 1e-5f;

float ShortestTurn(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

}  // namespace

TweenSystem* TweenSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<TweenSystem>() : nullptr;
}

uint64_t TweenSystem::Add(Object& target, TweenProperty property, const glm::vec4& to, float duration) {
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = uint32_t(slots.size());
    slots.emplace_back();
  }
  TweenState& t = slots[slot];
  t = TweenState{};
  t.id = nextSerial++ << slotBits | slot;
  t.target = target.GetHandle();
  t.property = std::move(property);
  t.to = to;
  t.duration = std::max(duration, 0.0f);
  t.createdFrame = Time::frameCount;
  pending.push_back(slot);
  if (t.target.index >= killsOf.size()) killsOf.resize(size_t(t.target.index) + 1);
  t.kills = killsOf[t.target.index];
  return t.id;
}

const TweenState* TweenSystem::Find(uint64_t id) const {
  const uint64_t slot = id & slotMask;
  if (slot >= slots.size()) return nullptr;
  const TweenState& t = slots[size_t(slot)];
  return t.id == id && IsRunning(t) ? &t : nullptr;
}

TweenState* TweenSystem::Find(uint64_t id) { return const_cast<TweenState*>(std::as_const(*this).Find(id)); }

void TweenSystem::KillTweensOf(const Object& target) {
  const uint32_t index = target.GetHandle().index;
  if (index < killsOf.size()) ++killsOf[index];
}

bool TweenSystem::HasTweens(const Object& target) const {
  auto running = [&](uint32_t slot) { return slots[slot].target == target.GetHandle() && IsRunning(slots[slot]); };
  return std::any_of(order.begin(), order.end(), running) || std::any_of(pending.begin(), pending.end(), running);
}

int TweenSystem::ActiveCount() const {
  auto running = [this](uint32_t slot) { return IsRunning(slots[slot]); };
  return static_cast<int>(std::count_if(order.begin(), order.end(), running) +
                          std::count_if(pending.begin(), pending.end(), running));
}

void TweenSystem::AfterUpdate() {
  order.insert(order.end(), pending.begin(), pending.end());
  pending.clear();
  // By index, and the slot looked up each time: callbacks may add tweens (new slots, to
  // `pending`) or end others while this runs.
  for (size_t i = 0; i < order.size(); ++i) Advance(slots[order[i]], Time::deltaTime);
  std::erase_if(order, [this](uint32_t slot) {
    const bool over = !IsRunning(slots[slot]);
    if (over) Release(slot);
    return over;
  });
}

// An ended tween's slot is free for the next one.
void TweenSystem::Release(uint32_t slot) {
  TweenState& t = slots[slot];
  t.ended = true;
  t.property = {};
  t.onComplete = nullptr;
  freeSlots.push_back(slot);
}

void TweenSystem::Advance(TweenState& t, float seconds) {
  if (!IsRunning(t)) return;
  Object* target = Object::Resolve(t.target);
  if (!target) {
    t.ended = true;
    return;
  }
  // A tween counts time from the frame after the one it was made in, so one made at time T
  // shows the value for (now - T) like everything else on that frame.
  if (t.createdFrame == Time::frameCount) seconds = 0.0f;
  if (!t.started && !CountDownDelay(t, seconds, *target)) return;
  t.elapsed += seconds;
  if (MoveToCurrentPlay(t)) {
    Apply(t, *target, t.duration > 0.0f ? t.elapsed / t.duration : 1.0f);
    return;
  }
  Complete(t, *target);
}

// Spends the frame's time on the delay; once it has run out the start value is read and
// `seconds` keeps what is left over for the first play. False while still waiting.
bool TweenSystem::CountDownDelay(TweenState& t, float& seconds, Object& target) {
  t.delay -= seconds;
  if (t.delay > slack) return false;
  seconds = std::max(-t.delay, 0.0f);
  t.delay = 0.0f;
  t.started = true;
  if (t.hasFrom) return true;
  t.from = t.property.get(target);
  if (t.property.eulerAngles)
    for (int axis = 0; axis < 3; ++axis) t.to[axis] = t.from[axis] + ShortestTurn(t.to[axis] - t.from[axis]);
  return true;
}

// Steps past the plays that `elapsed` has run through. False once the last play is over.
bool TweenSystem::MoveToCurrentPlay(TweenState& t) {
  // A zero-length tween could never get through a play: it ends at once, loops or not.
  if (t.duration <= 0.0f) {
    if (t.loops > 0) t.play = t.loops - 1;
    return false;
  }
  while (t.elapsed >= t.duration - slack) {
    if (t.loops > 0 && t.play + 1 >= t.loops) return false;
    t.elapsed = std::max(t.elapsed - t.duration, 0.0f);
    ++t.play;
  }
  return true;
}

void TweenSystem::Apply(TweenState& t, Object& target, float share) {
  const bool backward = t.loopType == LoopType::pingPong && t.play % 2 == 1;
  const float eased = Easing::Evaluate(t.ease, backward ? 1.0f - share : share);
  t.property.set(target, t.from + (t.to - t.from) * eased);
}

void TweenSystem::Complete(TweenState& t, Object& target) {
  Apply(t, target, 1.0f);
  t.ended = true;
  if (!t.onComplete) return;
  // Moved out first: the callback may start new tweens or kill this one's siblings.
  auto callback = std::move(t.onComplete);
  t.onComplete = nullptr;
  callback();
}
