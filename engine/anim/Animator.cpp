/*
 * Turns controller data into motion on a node tree. Advance moves each layer's normalized time,
 * fires the events passed and only then writes the pose through ApplyPose, ApplyTrack and
 * SetProperty. Resolve reduces a state to one or two clips and a mix, for the clock and the pose
 * alike. Public calls that read layers or parameters go through EnsureController first. Event
 * handlers run in the middle of Advance and may call Play or SetController, so the code checks its
 * state again after them.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"

PEL_REGISTER_COMPONENT(Animator);

namespace {

// Below full weight the value is mixed over what the node holds now, which is how a layer lands on
// the result of the layers before it. Rotations come as Euler angles and are mixed as quaternions.
void SetProperty(Node& node, TransformTrack::Property property, const glm::vec3& value, float weight) {
  switch (property) {
    case TransformTrack::Property::position:
      node.SetLocalPosition(weight >= 1.0f ? value : glm::mix(node.LocalPosition(), value, weight));
      break;
    case TransformTrack::Property::rotation: {
      const glm::quat q = Mathf::FromEuler(value);
      node.SetLocalRotation(weight >= 1.0f ? q : Mathf::Slerp(node.LocalRotation(), q, weight));
      break;
    }
    case TransformTrack::Property::scale:
      node.SetLocalScale(weight >= 1.0f ? value : glm::mix(node.LocalScale(), value, weight));
      break;
  }
}

// Tracks correspond when path and property both match; the first match wins, and `index` is left
// alone when there is none.
const TransformTrack* FindTrack(const AnimationClip& clip, const TransformTrack& like, size_t& index) {
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    if (clip.tracks[i].path == like.path && clip.tracks[i].property == like.property) {
      index = i;
      return &clip.tracks[i];
    }
  }
  return nullptr;
}

}  // namespace

Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      loaded(other.loaded),
      loadedFrom(other.loadedFrom),
      layers(other.layers),
      floats(other.floats) {}

void Animator::Reflect(FieldVisitor& v) {
  v.Field("controller", controller);
  v.Field("speed", speed);
}

void Animator::Awake() { EnsureController(); }

// An animator from a scene file without a working controller would play nothing all game.
std::optional<Component::SceneDataProblem> Animator::CheckSceneData() {
  if (controller.empty()) return SceneDataProblem{"controller", "an animator needs a controller"};
  std::string error;
  if (!AnimatorController::Load(controller, error)) return SceneDataProblem{"controller", error};
  return std::nullopt;
}

void Animator::OnEnable() {
  if (auto* system = AnimationSystem::Get()) system->Add(*this);
}

void Animator::OnDisable() {
  if (auto* system = AnimationSystem::Get()) system->Remove(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
  // Recording the current text marks it as handled, so EnsureController does not load over a
  // controller set from code until `controller` changes.
  loadedFrom = controller;
  loaded = std::move(value);
  layers.clear();
  floats.clear();
  targets.clear();
  targetResolved.clear();
  if (!loaded) return;
  for (const auto& layer : loaded->layers) layers.push_back({layer.defaultState, 0.0, layer.weight, 0});
  floats = loaded->parameters;
  targets.resize(loaded->clips.size());
  targetResolved.resize(loaded->clips.size());
  for (size_t c = 0; c < loaded->clips.size(); ++c) {
    targets[c].resize(loaded->clips[c].tracks.size());
    targetResolved[c].assign(loaded->clips[c].tracks.size(), false);
  }
}

// Loads only when the text differs from the one last handled. A failed load also goes through
// SetController, with null, which records the text: the error is logged once and later calls
// return false until the text changes.
bool Animator::EnsureController() {
  if (controller == loadedFrom) return loaded != nullptr;
  std::shared_ptr<const AnimatorController> fresh;
  if (!controller.empty()) {
    std::string error;
    fresh = AnimatorController::Load(controller, error);
    if (!fresh) Debug::LogError(fmt::format("Animator on '{}': {}", node ? node->Path() : "", error));
  }
  SetController(fresh);
  return loaded != nullptr;
}

const AnimatorController* Animator::GetController() {
  EnsureController();
  return loaded.get();
}

int Animator::LayerCount() {
  EnsureController();
  return static_cast<int>(layers.size());
}

// The set holds whole messages, so the same misuse with another layer or state name is still
// reported.
void Animator::WarnOnce(const std::string& message) {
  if (warned.insert(message).second) Debug::LogWarning(message);
}

bool Animator::CheckLayer(int layer, const char* what) {
  if (!EnsureController()) {
    WarnOnce(fmt::format("Animator on '{}': {} without a controller", node->Path(), what));
    return false;
  }
  if (layer >= 0 && layer < static_cast<int>(layers.size())) return true;
  WarnOnce(fmt::format("Animator on '{}': {} on layer {}, which does not exist", node->Path(), what, layer));
  return false;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!CheckLayer(layer, "SetLayerWeight")) return;
  layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) {
  if (!CheckLayer(layer, "GetLayerWeight")) return 0.0f;
  return layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetFloat(const std::string& name, float value) {
  EnsureController();  // a controller loaded later would reset the parameters to its defaults
  for (auto& [key, current] : floats) {
    if (key == name) {
      current = value;
      return;
    }
  }
  floats.emplace_back(name, value);
}

float Animator::GetFloat(const std::string& name) {
  EnsureController();
  for (const auto& [key, value] : floats)
    if (key == name) return value;
  return 0.0f;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!CheckLayer(layer, "Play")) return false;
  const int index = loaded->layers[static_cast<size_t>(layer)].FindState(state);
  if (index < 0) {
    WarnOnce(fmt::format("Animator on '{}': no state '{}' on layer {}", node->Path(), state, layer));
    return false;
  }
  LayerPlayback& playback = layers[static_cast<size_t>(layer)];
  // A negative time means none was given: the playing state goes on and `plays` stays as it was,
  // so an event dispatch under way is not cut short.
  if (normalizedTime < 0.0f && playback.state == index) return true;
  playback.state = index;
  playback.normalizedTime = std::max(0.0f, normalizedTime);
  // Counted even when the same state restarts, which comparing state indices would miss.
  ++playback.plays;
  return true;
}

std::string Animator::CurrentState(int layer) {
  if (!CheckLayer(layer, "CurrentState")) return "";
  const LayerPlayback& playback = layers[static_cast<size_t>(layer)];
  if (playback.state < 0) return "";
  return loaded->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(playback.state)].name;
}

bool Animator::IsInState(const std::string& state, int layer) {
  return CheckLayer(layer, "IsInState") && CurrentState(layer) == state;
}

float Animator::NormalizedTime(int layer) {
  if (!CheckLayer(layer, "NormalizedTime")) return 0.0f;
  return static_cast<float>(layers[static_cast<size_t>(layer)].normalizedTime);
}

Animator::Mix Animator::Resolve(const AnimatorState& state) {
  Mix m;
  if (state.clip >= 0) {
    m.from = m.to = m.dominant = state.clip;
  } else {
    const float v = GetFloat(state.blendParameter);
    const auto& motions = state.motions;
    // Needs at least one motion and ascending thresholds. The walk stops at the last threshold not
    // above `v`; below the first one, motion 0 plays alone.
    size_t i = 0;
    while (i + 1 < motions.size() && v >= motions[i + 1].threshold) ++i;
    m.from = motions[i].clip;
    m.to = motions[i].clip;
    if (i + 1 < motions.size() && v > motions[i].threshold) {
      m.to = motions[i + 1].clip;
      // With thresholds 0, 1 and 3 and `v` at 2, the walk stops at motion 1 and the mix is (2 - 1)
      // / (3 - 1) = 0.5. The walk left `v` below the next threshold, so the divisor is above 0.
      m.mix = (v - motions[i].threshold) / (motions[i + 1].threshold - motions[i].threshold);
    }
    // The dominant clip supplies the events and the loop flag; a tie at 0.5 goes to the second
    // clip.
    m.dominant = m.mix < 0.5f ? m.from : m.to;
  }
  const auto& clips = loaded->clips;
  // AdvanceLayer divides by this length, so it is kept above 0. Clips of 1 s and 2 s mixed by 0.5
  // give a pass of 1.5 s.
  m.length = std::max(1e-4f, glm::mix(clips[static_cast<size_t>(m.from)].length, clips[static_cast<size_t>(m.to)].length, m.mix));
  m.loop = clips[static_cast<size_t>(m.dominant)].loop;
  return m;
}

void Animator::Advance(float seconds) {
  if (!IsActiveAndEnabled() || !EnsureController()) return;
  // A handler may replace the controller or switch this animator off; keep what we walk alive.
  const auto keep = loaded;
  const float step = seconds * std::max(0.0f, speed);
  for (size_t i = 0; i < keep->layers.size(); ++i) {
    // Events of the layer before may have swapped the controller, and then the layer count of
    // `keep` need not fit `layers`.
    if (loaded != keep || !IsActiveAndEnabled()) return;
    AdvanceLayer(static_cast<int>(i), step);
  }
  if (loaded == keep) ApplyPose();
}

void Animator::AdvanceLayer(int layer, float seconds) {
  const LayerPlayback& playback = layers[static_cast<size_t>(layer)];
  if (playback.state < 0) return;
  const AnimatorState& state = loaded->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(playback.state)];
  const Mix m = Resolve(state);
  const double from = playback.normalizedTime;
  double to = from + static_cast<double>(seconds) * state.speed / m.length;
  if (!m.loop) to = std::min(to, 1.0);
  // Covers a zero step, a finished clip and a negative state speed: time stays put and no event
  // fires.
  if (!(to > from)) return;
  // Stored before any event fires, so that a Play made by a handler is not overwritten. A handler
  // that swaps the controller also invalidates `playback`, which is why nothing reads it after
  // FireEvents.
  layers[static_cast<size_t>(layer)].normalizedTime = to;
  const bool fires = layer == 0 || playback.weight > 0.0f;
  if (fires) FireEvents(layer, loaded->clips[static_cast<size_t>(m.dominant)], from, to, m.loop);
}

// Every event sits at a fixed place on the state's time line (pass k + time / length), and
// each frame covers [from, to) of that line, so consecutive frames fire each event exactly
// once however long they are. A clip that does not loop also fires its events at the very
// end when playback reaches it.
void Animator::FireEvents(int layer, const AnimationClip& clip, double from, double to, bool loop) {
  if (clip.events.empty()) return;
  const auto keep = loaded;
  const unsigned plays = layers[static_cast<size_t>(layer)].plays;
  // The `loaded` check has to come first: after a swap `layers` may be too short for `layer`.
  auto interrupted = [&] { return loaded != keep || !IsActiveAndEnabled() || layers[static_cast<size_t>(layer)].plays != plays; };
  const double length = clip.length;
  const long lastPass = loop ? static_cast<long>(std::floor(to)) : 0;
  // Starting one pass early catches an event at the clip's very end, which shares its place with
  // the start of the next pass. With time equal to length, pass 0 puts it at 1.0, yet a frame from
  // 1.0 to 1.2 has floor 1.
  for (long pass = loop ? std::max(0L, static_cast<long>(std::floor(from)) - 1) : 0; pass <= lastPass; ++pass) {
    for (const AnimationEvent& event : clip.events) {
      const double at = static_cast<double>(pass) + event.time / length;
      // With `from` 0.9 and `to` 1.0, an event at 1.0 waits for the next frame in a looping clip
      // but fires now in any other, since playback will not move past 1.
      const bool inside = at >= from && (at < to || (!loop && to >= 1.0 && at <= 1.0));
      if (!inside) continue;
      Dispatch(event);
      if (interrupted()) return;
    }
  }
}

bool Animator::Dispatch(const AnimationEvent& event) {
  // Handlers may change the node's components, so the walk uses its own list and checks each
  // receiver again just before its call.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : node->Components()) receivers.emplace_back(c.get());
  bool handled = false;
  for (const Ref<Component>& receiver : receivers) {
    Component* c = receiver.Get();
    if (c && c->IsActiveAndEnabled() && c->Invoke(event.name, event.argument)) handled = true;
  }
  if (!handled) WarnOnce(fmt::format("Animator on '{}': no component handles the event '{}'", node->Path(), event.name));
  return handled;
}

void Animator::ApplyPose() {
  for (size_t i = 0; i < layers.size(); ++i) {
    const LayerPlayback& playback = layers[i];
    // The base layer's stored weight is ignored here, so SetLayerWeight on layer 0 does not fade
    // its pose.
    const float weight = i == 0 ? 1.0f : playback.weight;
    if (playback.state < 0 || weight <= 0.0f) continue;
    const Mix m = Resolve(loaded->layers[i].states[static_cast<size_t>(playback.state)]);
    // A looping time of 2.5 gives 0.5; a clip that does not loop holds at 1.
    const double within = m.loop ? playback.normalizedTime - std::floor(playback.normalizedTime)
                                 : std::min(playback.normalizedTime, 1.0);
    const AnimationClip& from = loaded->clips[static_cast<size_t>(m.from)];
    for (size_t t = 0; t < from.tracks.size(); ++t) ApplyTrack(from.tracks[t], m, m.from, t, weight, within);
    if (m.to == m.from) continue;
    // Tracks only the second clip has; the shared ones were mixed above.
    const AnimationClip& to = loaded->clips[static_cast<size_t>(m.to)];
    size_t unused = 0;
    for (size_t t = 0; t < to.tracks.size(); ++t)
      if (!FindTrack(from, to.tracks[t], unused)) ApplyTrack(to.tracks[t], m, m.to, t, weight, within);
  }
}

// One track of the state's mix at `within` (0 to 1 of the pass). A track both clips of a
// blend have is mixed between them; one only a single clip has counts by that clip's share.
void Animator::ApplyTrack(const TransformTrack& track, const Mix& m, int clipIndex, size_t trackIndex, float weight,
                          double within) {
  Node* target = TrackTarget(clipIndex, trackIndex);
  if (!target) return;
  const auto& clips = loaded->clips;
  const AnimationClip& own = clips[static_cast<size_t>(clipIndex)];
  // `within` is a fraction of the pass, so blended clips of different lengths stay in step: 0.5 is
  // 1 s into a 2 s clip and 0.5 s into a 1 s clip.
  glm::vec3 value = track.Sample(static_cast<float>(within * own.length));
  // This share stands when the other clip has no matching track: at mix 0.25 a track only `from`
  // has gets 0.75, and under a layer weight of 0.5 it is applied at 0.375.
  float share = clipIndex == m.from ? 1.0f - m.mix : m.mix;
  if (m.from != m.to) {
    const int otherIndex = clipIndex == m.from ? m.to : m.from;
    const AnimationClip& other = clips[static_cast<size_t>(otherIndex)];
    size_t found = 0;
    if (const TransformTrack* twin = FindTrack(other, track, found)) {
      const glm::vec3 otherValue = twin->Sample(static_cast<float>(within * other.length));
      value = clipIndex == m.from ? glm::mix(value, otherValue, m.mix) : glm::mix(otherValue, value, m.mix);
      share = 1.0f;
    }
  } else {
    share = 1.0f;
  }
  SetProperty(*target, track.property, value, weight * share);
}

Node* Animator::TrackTarget(int clip, size_t track) {
  const auto c = static_cast<size_t>(clip);
  // The flag, not the pointer, tells whether the lookup was done, so a missing node is searched
  // for once and then stays null. An empty path means the animator's own node.
  if (!targetResolved[c][track]) {
    const std::string& path = loaded->clips[c].tracks[track].path;
    targets[c][track] = path.empty() ? node : node->Find(path);
    targetResolved[c][track] = true;
    if (!targets[c][track])
      WarnOnce(fmt::format("Animator on '{}': no node '{}' for a track of clip '{}'", node->Path(), path,
                           loaded->clips[c].name));
  }
  return targets[c][track].Get();
}
