#pragma once

class AudioMixer;

// The mixer's output through Web Audio: an audio worklet plays blocks of the mix made ahead on
// the page's one thread, between frames, by as much as the recent frames need (a script
// processor pulls each block as it is due where no worklet may run). Browsers start sound only
// inside a user gesture, so Start is called from the first touch, click or key.
class WebAudioOutput {
 public:
  static constexpr int blockFrames = 1024;  // frames per pull; about 23 ms at 44.1 kHz

  explicit WebAudioOutput(AudioMixer& mixer) : mixer(mixer) {}  // the mixer must outlive the output
  bool Start();  // false when the browser has no Web Audio
  bool IsStarted() const { return started; }
  void TopUp();  // once a frame, after the game's update: mixes ahead what the queue lacks

  // Called by the browser's audio callback: `frames` stereo frames, interleaved.
  static float* Pull(int frames);

 private:
  AudioMixer& mixer;
  bool started = false;
};
