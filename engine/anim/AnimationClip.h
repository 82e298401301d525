#pragma once
#include <string>
#include <vector>

#include "engine/anim/TransformTrack.h"

// A named moment of a clip. When playback passes `time`, the animator calls the operation
// `name` (with `argument`, "" when there is none) on the components of its node.
struct AnimationEvent {
  float time = 0.0f;  // seconds from the clip's start, 0 to length
  std::string name;
  std::string argument;
};

// One animation: its length, whether it loops, its events and its transform tracks.
struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds, above 0
  bool loop = false;
  std::vector<AnimationEvent> events;  // sorted by time
  std::vector<TransformTrack> tracks;
};
