#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

PEL_REGISTER_SYSTEM(TweenSystem, SystemOrder::tweens);

namespace {

// Ids are unique across engines, so a handle kept from an earlier engine never finds a
// tween of the next one.
uint64_t nextId = 1;

// Frame times summed in float miss exact sums by a few ulps; without this slack a 1 s
// tween at 60 frames per second would end one frame late.
constexpr float slack = 1e-5f;

float ShortestTurn(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

// The running tween `id` of a list in creation order; null when it has ended.
const TweenState* FindIn(const std::vector<TweenState>& list, uint64_t id) {
  auto it = std::lower_bound(list.begin(), list.end(), id,
                             [](const TweenState& t, uint64_t wanted) { return t.id < wanted; });
  return it != list.end() && it->id == id && !it->ended ? &*it : nullptr;
}

}  // namespace

TweenSystem* TweenSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<TweenSystem>() : nullptr;
}

uint64_t TweenSystem::Add(Object& target, TweenProperty property, const glm::vec4& to, float duration) {
  TweenState& t = pending.emplace_back();
  t.id = nextId++;
  t.target = target.GetHandle();
  t.property = std::move(property);
  t.to = to;
  t.duration = std::max(duration, 0.0f);
  t.createdFrame = Time::frameCount;
  byTarget[Key(t.target)].push_back(t.id);
  return t.id;
}

const TweenState* TweenSystem::Find(uint64_t id) const {
  if (!pending.empty() && id >= pending.front().id) return FindIn(pending, id);
  return FindIn(tweens, id);
}

TweenState* TweenSystem::Find(uint64_t id) { return const_cast<TweenState*>(std::as_const(*this).Find(id)); }

void TweenSystem::KillTweensOf(const Object& target) {
  auto it = byTarget.find(Key(target.GetHandle()));
  if (it == byTarget.end()) return;
  for (uint64_t id : it->second)
    if (TweenState* t = Find(id)) t->ended = true;
  it->second.clear();  // the entry stays for the target's next tween; the frame drops it if unused
}

bool TweenSystem::HasTweens(const Object& target) const {
  auto it = byTarget.find(Key(target.GetHandle()));
  if (it == byTarget.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [this](uint64_t id) { return Find(id) != nullptr; });
}

int TweenSystem::ActiveCount() const {
  auto running = [](const TweenState& t) { return !t.ended; };
  return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), running) +
                          std::count_if(pending.begin(), pending.end(), running));
}

void TweenSystem::AfterUpdate() {
  std::move(pending.begin(), pending.end(), std::back_inserter(tweens));
  pending.clear();
  // By index: callbacks may add tweens (to `pending`) or end others while this runs.
  for (size_t i = 0; i < tweens.size(); ++i) Advance(tweens[i], Time::deltaTime);
  std::erase_if(tweens, [this](const TweenState& t) {
    if (t.ended) Unindex(t);
    return t.ended;
  });
}

void TweenSystem::Unindex(const TweenState& t) {
  auto it = byTarget.find(Key(t.target));
  if (it == byTarget.end()) return;
  std::erase(it->second, t.id);  // absent already when it was killed
  if (it->second.empty()) byTarget.erase(it);
}

void TweenSystem::Advance(TweenState& t, float seconds) {
  if (t.ended) return;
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
