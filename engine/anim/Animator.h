#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

// Plays an AnimatorController on its node: one current state per layer, advanced every
// frame by the animation system after Update, by scaled frame time × `speed` × the state's
// speed. Scene files set `controller` (a file under content/, or inline JSON; the format is
// in AnimatorController.h) and `speed`.
//
// Events: when playback passes an event's time, the animator calls the operation of that
// name (Component::Invoke, with the event's argument) on every enabled component of its
// node. Within a layer events fire in time order, each once per pass through the clip, even
// when one frame spans several passes; layers go in index order. The base layer always fires.
// A layer above it fires only while its weight is above 0: a layer faded out to nothing is
// not seen, so a punch it holds must not land. Its time still runs, so a swing fading in
// picks up where it would be. A blend fires the events of the clip that weighs most.
//
// Transform tracks set the local position, rotation or scale of nodes below the animator.
// The base layer sets them outright; each layer above mixes its values over the result by
// its weight. Properties no track touches are left to game code.
class Animator : public Component {
  PEL_COMPONENT(Animator, Component)
  Animator() = default;
  Animator(const Animator& other);  // a clone: same controller and playback, own targets

  std::string controller;  // content path or inline JSON; read on Awake or first use
  float speed = 1.0f;      // playback speed, 0 holds the pose; below 0 counts as 0

  // Replaces the controller; every layer restarts in its default state with its default weight.
  void SetController(std::shared_ptr<const AnimatorController> value);
  const AnimatorController* GetController();  // null when none could be loaded
  int LayerCount();

  void SetLayerWeight(int layer, float weight);  // clamped to [0, 1]
  float GetLayerWeight(int layer);
  void SetFloat(const std::string& name, float value);  // also names the controller has not declared
  float GetFloat(const std::string& name);              // 0 for a parameter never set or declared

  // Plays `state` on `layer`. With no `normalizedTime` a state that is already playing goes
  // on where it is (so calling Play every frame is harmless) and another starts at 0; with
  // one, the state (re)starts there (0 = start, 1 = end of the first pass). False, and one
  // log line, if the layer or state does not exist.
  bool Play(const std::string& state, int layer = 0, float normalizedTime = -1.0f);
  std::string CurrentState(int layer);  // "" if the layer does not exist
  bool IsInState(const std::string& state, int layer = 0);
  // Passes through the current state so far: 0 at the start, 1 at the end of the first
  // pass, 2.5 halfway through the third. A clip that does not loop stops at 1.
  float NormalizedTime(int layer);

  // Moves playback on by `seconds` of scaled game time (× `speed`), fires the events passed
  // and sets the pose. The animation system calls it every frame; an inactive or disabled
  // animator does not move.
  void Advance(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(FieldVisitor& v) override;
  std::optional<SceneDataProblem> CheckSceneData() override;  // the controller must load

 private:
  struct LayerPlayback {
    int state = -1;
    double normalizedTime = 0.0;  // double: looping states run for hours without drift
    float weight = 1.0f;
    unsigned plays = 0;  // counts Play calls, so event dispatch notices one made by a handler
  };
  // The clips a state plays right now: `from` and `to` mixed by `mix` (0 = all `from`).
  struct Mix {
    int from = -1, to = -1;
    float mix = 0.0f;
    float length = 1.0f;  // seconds of one pass
    int dominant = -1;
    bool loop = false;
  };

  bool EnsureController();
  bool CheckLayer(int layer, const char* what);
  void WarnOnce(const std::string& message);
  Mix Resolve(const AnimatorState& state);
  void AdvanceLayer(int layer, float seconds);
  void FireEvents(int layer, const AnimationClip& clip, double from, double to, bool loop);
  bool Dispatch(const AnimationEvent& event);
  void ApplyPose();
  void ApplyTrack(const TransformTrack& track, const Mix& mix, int clipIndex, size_t trackIndex, float weight, double time);
  Node* TrackTarget(int clip, size_t track);

  std::shared_ptr<const AnimatorController> loaded;
  std::string loadedFrom;  // the `controller` text that `loaded` came from
  std::vector<LayerPlayback> layers;
  std::vector<std::pair<std::string, float>> floats;
  std::vector<std::vector<Ref<Node>>> targets;  // per clip, per track; resolved on first use
  std::vector<std::vector<bool>> targetResolved;
  std::set<std::string> warned;  // misuse reported once per animator
};
