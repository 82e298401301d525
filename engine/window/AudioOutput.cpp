/*
 * Opens an SDL audio device and lets SDL's audio thread call back for samples, which the attached
 * mixer renders straight into the device buffer. Opening tries the default driver, then the dummy
 * one, and both attempts share the same device setup. The mixer is told its output rate and that a
 * device now drives it before playback starts, and closing takes that back. The callback uses the
 * mixer pointer and channel count without a lock, so both must stay unchanged while the device
 * runs.
 */
#include "engine/window/AudioOutput.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(AudioMixer& target) {
  // Reopening starts from a clean state: an earlier device is closed before the mixer it reads
  // from is replaced.
  Close();
  mixer = &target;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && OpenDevice()) return true;
  // No sound card (a server, a container): play into SDL's dummy driver instead.
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  startedDummy = SDL_AudioInit("dummy") == 0;
  if (startedDummy && OpenDevice()) return true;
  Debug::LogWarning(std::string("no sound: ") + SDL_GetError());
  SDL_ClearError();
  Close();
  return false;
}

bool AudioOutput::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &AudioOutput::Pull;
  want.userdata = this;
  SDL_AudioSpec have{};
  // Only rate and channel count may differ from the request, so SDL converts the sample format if
  // needed and the callback can rely on floats.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) return false;
  channels = have.channels;
  const char* name = SDL_GetCurrentAudioDriver();
  driver = name ? name : "?";
  mixer->SetOutputRate(have.freq);
  mixer->SetDeviceDriven(true);
  // SDL opens devices paused. Starting playback last means the first callback already sees the
  // final channel count and mixer rate.
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void AudioOutput::Close() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);  // waits for a running pull to finish
    device = 0;
    if (mixer) mixer->SetDeviceDriven(false);
  }
  if (startedDummy) SDL_AudioQuit();
  else if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  startedDummy = false;
  mixer = nullptr;
}

void AudioOutput::Pull(void* self, uint8_t* stream, int bytes) {
  auto* output = static_cast<AudioOutput*>(self);
  // Bytes to frames: 4096 bytes are 1024 floats, or 512 stereo frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / output->channels;
  output->mixer->Mix(reinterpret_cast<float*>(stream), frames, output->channels);
}
