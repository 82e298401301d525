#pragma once
#include <cstdint>
#include <string>

class AudioMixer;

// The sound device: SDL pulls the engine's mix from its own thread. Without a usable device
// it falls back to SDL's silent "dummy" driver, and failing that the mixer stays driven by
// the frame loop. The mixer must outlive the open device.
class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  bool Open(AudioMixer& mixer);  // false only when not even the dummy driver works
  void Close();
  bool IsOpen() const { return device != 0; }
  const std::string& DriverName() const { return driver; }

 private:
  bool OpenDevice();
  static void Pull(void* self, uint8_t* stream, int bytes);

  AudioMixer* mixer = nullptr;
  uint32_t device = 0;
  int channels = 2;
  bool startedDummy = false;  // the audio system was started by hand, for the dummy driver
  std::string driver;
};
