/*
 * Start opens the page's audio context and a script processor node, whose callback asks
 * pelmora_audio_mix for each block. That goes through Pull, which mixes into one shared buffer,
 * and the callback splits the interleaved samples into two channels. The exported function has no
 * object to work on, so Start leaves the mixer in `pulled`.
 */
#include "engine/web/WebAudioOutput.h"

#include <emscripten.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

namespace {

AudioMixer* pulled = nullptr;
std::vector<float> block;

// Returns the context's sample rate, or 0 without Web Audio.
EM_JS(int, StartWebAudio, (int frames), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context = new Context();
  var node = context.createScriptProcessor(frames, 0, 2);
  node.onaudioprocess = function(e) {
    var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
    var n = left.length;
    // A byte address becomes a float index: 4096 >> 2 is 1024. HEAPF32 is read only after the mix,
    // since memory growth replaces that view.
    var at = Module._pelmora_audio_mix(n) >> 2;
    if (!at) { left.fill(0); right.fill(0); return; }
    for (var i = 0; i < n; i++) { left[i] = HEAPF32[at + 2 * i]; right[i] = HEAPF32[at + 2 * i + 1]; }
  };
  node.connect(context.destination);
  context.resume();
  Module.pelmoraAudio = {context: context, node: node};
  return context.sampleRate | 0;
});

}  // namespace

bool WebAudioOutput::Start() {
  // A second call opens no second context; after a failure the next call tries again.
  if (started) return true;
  const int rate = StartWebAudio(blockFrames);
  if (rate <= 0) {
    Debug::LogWarning("no sound: this browser has no Web Audio");
    return false;
  }
  mixer.SetOutputRate(rate);
  mixer.SetDeviceDriven(true);
  pulled = &mixer;
  started = true;
  return true;
}

float* WebAudioOutput::Pull(int frames) {
  if (!pulled || frames <= 0) return nullptr;
  // Resizing may move the buffer, so a returned pointer holds only until the next pull.
  block.resize(size_t(frames) * 2);
  pulled->Mix(block.data(), frames, 2);
  return block.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE float* pelmora_audio_mix(int frames) { return WebAudioOutput::Pull(frames); }
