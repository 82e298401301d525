#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

// What an animator can play: float parameters with defaults, clips, and layers of named
// states. Immutable once built and shared by every animator that uses it (clones included).
//
// Controllers are written as JSON, in a file under content/ or inline, and named by an
// Animator's `controller` field:
//
//   {
//     "parameters": {"Speed": 0},
//     "clips": {
//       "Idle":  {"length": 1.0, "loop": true},
//       "Walk":  {"length": 0.8, "loop": true,
//                 "events": [{"time": 0.2, "name": "Step"}, {"time": 0.6, "name": "Step", "arg": "right"}],
//                 "tracks": [{"path": "Body/LegL", "property": "rotation",
//                             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [30, 0, 0]}]}]},
//       "Punch": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "name": "Hit"}]}
//     },
//     "layers": [
//       {"name": "Base", "default": "Move", "states": [
//         {"name": "Move", "blend": {"parameter": "Speed",
//                                    "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1}]}}]},
//       {"name": "Punch", "weight": 0, "states": [{"name": "0", "clip": "Punch", "speed": 1.5}]}
//     ]
//   }
//
// Layer "weight" defaults to 1 and "default" to the first state. A state plays one "clip" or
// a one-dimensional "blend" of clips by a float parameter (motions sorted by threshold;
// between two thresholds both clips mix, outside them the nearest one plays). Track
// "property" is "position", "rotation" (Euler degrees) or "scale"; keys are sorted by time
// and lie within the clip. Event "arg" is optional.
struct AnimatorState {
  struct Motion {
    int clip = -1;  // index into AnimatorController::clips
    float threshold = 0.0f;
  };
  std::string name;
  int clip = -1;                 // the single clip, or -1 for a blend
  std::string blendParameter;    // set for a blend
  std::vector<Motion> motions;   // a blend's clips, sorted by threshold
  float speed = 1.0f;            // multiplies the animator's playback speed
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;   // the weight a new animator starts with
  int defaultState = 0;  // index into states
  std::vector<AnimatorState> states;

  int FindState(const std::string& stateName) const;  // -1 if none
};

class AnimatorController {
 public:
  std::vector<std::pair<std::string, float>> parameters;  // name, default value
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;

  // Reads the JSON form above. Null on failure, with `error` naming the source, the place
  // ("layer 1 'Punch', state '2'") and what is wrong.
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& data, const std::string& source,
                                                            std::string& error);
  // `reference` is either inline JSON (it starts with "{") or a path relative to the
  // content folder. Files are read once and cached by path.
  static std::shared_ptr<const AnimatorController> Load(const std::string& reference, std::string& error);

  int FindClip(const std::string& clipName) const;  // -1 if none
};
