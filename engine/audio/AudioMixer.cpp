/*
 * Turns a list of voices into one block of samples at a time. Start appends a voice, and Mix or
 * Advance sends the list through RunLocked, which moves each unpaused voice on and then removes
 * those that ended. Mix adds the voices into a buffer and bends the sum; Advance passes no buffer,
 * so positions move by arithmetic alone. Public methods take the mutex, which is not recursive, so
 * the private ones expect it held and must not call back into the public ones.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace {
// The lower bound keeps the step per frame above zero, so a running voice moves on and Skip can
// divide by the step.
constexpr float minPitch = 0.01f, maxPitch = 3.0f;

// Below the knee the mix passes untouched; above it, peaks bend smoothly toward full scale
// and never reach it, so many loud voices at once round off instead of clipping.
float SoftClip(float x) {
  const float size = std::abs(x);
  if (size <= AudioMixer::softClipKnee) return x;
  const float room = 1.0f - AudioMixer::softClipKnee;
  // The slope is 1 at the knee, so the curve joins without a kink. An input of 1.0 gives 0.8 + 0.2
  // × tanh(1), about 0.952.
  const float bent = AudioMixer::softClipKnee + room * std::tanh((size - AudioMixer::softClipKnee) / room);
  // For large inputs tanh rounds to 1 in float, so the cap is what holds the result below full
  // scale.
  return std::copysign(std::min(bent, AudioMixer::loudest), x);
}
}  // namespace

AudioMixer::VoiceId AudioMixer::Start(const VoiceStart& start) {
  if (!start.clip || start.clip->Samples().empty()) return 0;
  std::lock_guard lock(mutex);
  Voice voice;
  voice.id = nextId++;
  // After the counter wraps, 0 is skipped because callers read it as no voice.
  if (nextId == 0) nextId = 1;
  voice.clip = start.clip;
  // Position counts clip samples while the delay counts output frames, so each uses its own rate.
  voice.position = std::max(0.0, start.startSeconds) * start.clip->Frequency();
  voice.delayFrames = std::max(0.0, start.delaySeconds) * outputRate;
  voice.volume = std::clamp(start.volume, 0.0f, 1.0f);
  voice.pitch = std::clamp(start.pitch, minPitch, maxPitch);
  voice.loop = start.loop;
  // Starting past the end plays nothing, as a clip that just finished.
  voice.ended = voice.position >= static_cast<double>(start.clip->Samples().size());
  if (voice.ended) return 0;
  voices.push_back(std::move(voice));
  // `voice` has been moved from, so the id is read from the stored copy.
  return voices.back().id;
}

AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) {
  // The returned pointer points into `voices`, so it holds only under the lock and until the
  // vector changes.
  for (Voice& v : voices)
    if (v.id == id && !v.ended) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::FindLocked(VoiceId id) const {
  for (const Voice& v : voices)
    if (v.id == id && !v.ended) return &v;
  return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex);
  voices.erase(std::remove_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; }), voices.end());
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(mutex);
  if (Voice* v = FindLocked(id)) v->paused = paused;
}

void AudioMixer::SetParameters(VoiceId id, float volume, float pitch, bool loop) {
  std::lock_guard lock(mutex);
  if (Voice* v = FindLocked(id)) {
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    v->pitch = std::clamp(pitch, minPitch, maxPitch);
    v->loop = loop;
  }
}

void AudioMixer::Seek(VoiceId id, double seconds) {
  std::lock_guard lock(mutex);
  if (Voice* v = FindLocked(id)) {
    const double end = static_cast<double>(v->clip->Samples().size());
    // The upper bound is the largest double below the end, so a seek past a 1000-sample clip lands
    // on index 999 and RunVoice still reads inside the clip.
    v->position = std::clamp(seconds * v->clip->Frequency(), 0.0, std::nextafter(end, 0.0));
  }
}

bool AudioMixer::IsSounding(VoiceId id) const {
  std::lock_guard lock(mutex);
  const Voice* v = FindLocked(id);
  return v && !v->paused;
}

bool AudioMixer::Exists(VoiceId id) const {
  std::lock_guard lock(mutex);
  return FindLocked(id) != nullptr;
}

double AudioMixer::Position(VoiceId id) const {
  std::lock_guard lock(mutex);
  const Voice* v = FindLocked(id);
  return v ? v->position / v->clip->Frequency() : 0.0;
}

int AudioMixer::VoiceCount() const {
  std::lock_guard lock(mutex);
  return static_cast<int>(voices.size());
}

void AudioMixer::SetListenerVolume(float volume) {
  std::lock_guard lock(mutex);
  listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::ListenerVolume() const {
  std::lock_guard lock(mutex);
  return listenerVolume;
}

int AudioMixer::OutputRate() const {
  std::lock_guard lock(mutex);
  return outputRate;
}

void AudioMixer::SetOutputRate(int samplesPerSecond) {
  std::lock_guard lock(mutex);
  // The rate is a divisor in RunVoice, so zero or a negative value leaves the old one in place.
  if (samplesPerSecond > 0) outputRate = samplesPerSecond;
}

bool AudioMixer::IsDeviceDriven() const {
  std::lock_guard lock(mutex);
  return deviceDriven;
}

void AudioMixer::SetDeviceDriven(bool value) {
  std::lock_guard lock(mutex);
  deviceDriven = value;
}

void AudioMixer::Mix(float* out, int frames, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  // Voices add to the buffer, so it must start at zero.
  std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
  std::lock_guard lock(mutex);
  RunLocked(out, frames, channels);
  // Bending comes after all voices are summed, since it is the total that can pass full scale.
  for (int i = 0; i < frames * channels; ++i) out[i] = SoftClip(out[i]);
}

void AudioMixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex);
  RunLocked(nullptr, frames, 1);
}

void AudioMixer::RunLocked(float* out, int frames, int channels) {
  for (Voice& v : voices)
    if (!v.paused) RunVoice(v, out, frames, channels, listenerVolume);
  // RunVoice only marks a voice as ended; erasing inside the loop would invalidate its iterators.
  voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Voice& v) { return v.ended; }), voices.end());
}

// One voice over `frames` output frames: waits out its delay, then reads the clip at
// `pitch` × clip rate / output rate samples per frame, interpolating linearly between
// samples. With nothing to write (no output, or silent) it moves on in one step.
void AudioMixer::RunVoice(Voice& v, float* out, int frames, int channels, float listener) {
  const std::vector<float>& pcm = v.clip->Samples();
  const double length = static_cast<double>(pcm.size());
  // A 22050 Hz clip at pitch 2 on a 44100 Hz output gives a step of 1.
  const double step = v.pitch * v.clip->Frequency() / static_cast<double>(outputRate);
  const float gain = v.volume * listener;
  int frame = 0;
  if (v.delayFrames > 0.0) {
    // A delay can span blocks: 700 frames with blocks of 512 use up the first block, leave 188,
    // and the voice starts at frame 188 of the second.
    const int wait = static_cast<int>(std::min<double>(frames, std::ceil(v.delayFrames)));
    v.delayFrames = std::max(0.0, v.delayFrames - wait);
    frame = wait;
  }
  // Only the frames left after the delay count; if the delay filled the block, Skip gets 0 and
  // returns.
  if (!out || gain <= 0.0f || length == 0.0) return Skip(v, frames - frame, step, length);
  for (; frame < frames; ++frame) {
    const auto i = static_cast<size_t>(v.position);
    const double frac = v.position - static_cast<double>(i);
    // Past the last sample a loop blends into its first one, and a one-shot blends toward silence.
    const float next = i + 1 < pcm.size() ? pcm[i + 1] : (v.loop ? pcm[0] : 0.0f);
    const float sample = static_cast<float>(pcm[i] + (next - pcm[i]) * frac) * gain;
    for (int c = 0; c < channels; ++c) out[frame * channels + c] += sample;
    v.position += step;
    if (v.position < length) continue;
    if (!v.loop) {
      v.ended = true;
      return;
    }
    // fmod rather than a reset to 0 keeps the overshoot, so the loop stays in time, and it copes
    // with a step longer than the clip.
    v.position = std::fmod(v.position, length);
  }
}

// `frames` steps of `step` samples at once: a voice that would reach its end within them ends.
void AudioMixer::Skip(Voice& v, int frames, double step, double length) {
  if (frames <= 0) return;
  const double moved = step * static_cast<double>(frames);
  // A loop wraps: position 900 plus 300 in a clip of 1000 gives 200. A one-shot counts the steps
  // to its end as well: from 90 of 100 with step 3 it needs ceil(10 / 3) = 4, so 4 frames end it
  // and 3 leave it at 99.
  if (v.loop) {
    v.position = length > 0.0 ? std::fmod(v.position + moved, length) : 0.0;
  } else if (v.position + moved >= length || std::ceil((length - v.position) / step) <= frames) {
    v.ended = true;
  } else {
    v.position += moved;
  }
}
