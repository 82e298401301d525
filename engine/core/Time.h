#pragma once

// Frame time, advanced by the engine at the start of every frame. Seconds throughout.
struct Time {
  static inline float deltaTime = 0.0f;          // scaled; the step length inside FixedUpdate
  static inline float unscaledDeltaTime = 0.0f;
  static inline float timeScale = 1.0f;          // 0 pauses gameplay, tweens and routines
  static inline float fixedDeltaTime = 0.02f;    // one physics step, scaled time
  static inline float time = 0.0f;               // scaled seconds since start
  static inline float unscaledTime = 0.0f;
  static inline float realtimeSinceStartup = 0.0f;
  // The same clocks kept in double precision; the floats above are rounded from them, so they
  // never stop advancing (a float sum of 1/60 s steps slows down after about a day). Smooth
  // effects (sines over time) read these: a float's steps past a day are coarse enough to show.
  static inline double timeAsDouble = 0.0;
  static inline double unscaledTimeAsDouble = 0.0;
  static inline double realtimeSinceStartupAsDouble = 0.0;
  static inline int frameCount = 0;              // the first frame is 1
  static inline bool inFixedStep = false;

  static void Reset();
};
