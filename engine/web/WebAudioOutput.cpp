#include "engine/web/WebAudioOutput.h"

#include <emscripten.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"

namespace {

AudioMixer* pulled = nullptr;
std::vector<float> block;

// Returns the context's sample rate, or 0 without Web Audio. Where the page may run an audio
// worklet (a secure context: https or this machine), the sound is played on the browser's audio
// thread from a few blocks queued ahead, which the worklet asks the page for as it plays them,
// so a long frame on the page does not break the sound up. Elsewhere (a plain http address on
// the local network, an old browser) a script processor pulls each block as it is due.
EM_JS(int, StartWebAudio, (int frames), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var context = new Context();
  var audio = {context: context, node: null, kind: 'starting', blocks: 0, heard: false};
  Module.pelmoraAudio = audio;
  var mix = function(n) {
    audio.blocks++;
    var at = Module._pelmora_audio_mix(n) >> 2;
    if (!at) return null;
    var block = HEAPF32.subarray(at, at + 2 * n);
    for (var i = 0; !audio.heard && i < block.length; i++) audio.heard = block[i] !== 0;  // until the first sound
    return block;
  };
  var useScriptProcessor = function() {
    var node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(e) {
      var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      var n = left.length, block = mix(n);
      if (!block) { left.fill(0); right.fill(0); return; }
      for (var i = 0; i < n; i++) { left[i] = block[2 * i]; right[i] = block[2 * i + 1]; }
    };
    node.connect(context.destination);
    audio.node = node;
    audio.kind = 'script';
  };
  if (!(window.isSecureContext && context.audioWorklet && window.AudioWorkletNode)) {
    useScriptProcessor();
  } else {
    // Blocks of interleaved stereo in a queue; silence while it is empty.
    var code = 'class PelmoraOutput extends AudioWorkletProcessor {' +
      ' constructor(o) { super(); this.frames = o.processorOptions.frames; this.queue = []; this.at = 0;' +
      '  this.queued = 0; this.asked = 0;' +
      '  this.port.onmessage = (e) => { this.queue.push(e.data); this.queued += e.data.length / 2;' +
      '   this.asked -= this.frames; }; }' +
      ' process(inputs, outputs) {' +
      '  const out = outputs[0], left = out[0], right = out[1] || out[0], n = left.length;' +
      '  for (let i = 0; i < n; i++) {' +
      '   const block = this.queue[0];' +
      '   if (!block) { left.fill(0, i); right.fill(0, i); break; }' +
      '   left[i] = block[this.at]; right[i] = block[this.at + 1]; this.at += 2; this.queued--;' +
      '   if (this.at >= block.length) { this.queue.shift(); this.at = 0; } }' +
      '  while (this.queued + this.asked < 4 * this.frames) { this.port.postMessage(0); this.asked += this.frames; }' +
      '  return true; } }' +
      ' registerProcessor("pelmora-output", PelmoraOutput);';
    var step = frames >> 1;  // blocks half the script processor's, four kept ahead: about 46 ms
    var url = URL.createObjectURL(new Blob([code], {type: 'application/javascript'}));
    context.audioWorklet.addModule(url).then(function() {
      var node = new AudioWorkletNode(context, 'pelmora-output',
        {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2], processorOptions: {frames: step}});
      node.port.onmessage = function() {
        var copy = new Float32Array(2 * step), block = mix(step);
        if (block) copy.set(block);
        node.port.postMessage(copy, [copy.buffer]);
      };
      node.connect(context.destination);
      audio.node = node;
      audio.kind = 'worklet';
    }).catch(function() { useScriptProcessor(); });
  }
  // Out of sight the game stands still (no animation frames), and so does its sound. Some
  // browsers resume sound only inside a gesture (or stop it for a call), so a touch, click or
  // key in sight also brings it back.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') context.suspend();
    else context.resume();
  });
  var wake = function() {
    if (context.state !== 'running' && document.visibilityState !== 'hidden') context.resume();
  };
  ['touchend', 'mouseup', 'keydown'].forEach(function(type) { window.addEventListener(type, wake, true); });
  context.resume();
  return context.sampleRate | 0;
});

}  // namespace

bool WebAudioOutput::Start() {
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
  block.resize(size_t(frames) * 2);
  pulled->Mix(block.data(), frames, 2);
  return block.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE float* pelmora_audio_mix(int frames) { return WebAudioOutput::Pull(frames); }
