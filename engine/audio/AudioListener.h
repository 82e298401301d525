#pragma once

// The ear of the scene. `volume` scales everything heard (0 silent, 1 full); the audio
// system hands it to the mixer every frame and at every play. A new engine sets it to 1.
struct AudioListener {
  static inline float volume = 1.0f;
};
