#pragma once

// The pitch of a sound repeated in a quick run: each repeat within `gap` seconds of the one
// before climbs one step of a major scale, up to `top` steps; a longer pause starts the run
// again at the bottom. Pickups and payment steps sound like a rising scale this way.
class PitchRun {
 public:
  static constexpr int maxTop = 14;  // two octaves

  PitchRun(float gap, int top);
  float Next(double now);  // the playback rate for a repeat at `now` (seconds), 1 at the bottom
  int Step() const { return step; }

 private:
  float gap;
  int top;
  int step = -1;
  double last = 0.0;
};
