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
// thread from blocks mixed ahead on the page, topped up every frame and whenever the worklet
// reports, so a long frame on the page does not break the sound up. Elsewhere (a plain http
// address on the local network, an old browser) a script processor pulls each block as it is due.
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
    // A queue of interleaved stereo blocks, played as they come; silence while it is empty.
    // Every few render quanta it tells the page how much it has played (with the audio clock's
    // time of that count) and how often it ran dry.
    var code = 'class PelmoraOutput extends AudioWorkletProcessor {' +
      ' constructor() { super(); this.queue = []; this.at = 0; this.played = 0; this.dry = 0; this.quanta = 0;' +
      '  this.port.onmessage = (e) => { this.queue.push(e.data); }; }' +
      ' process(inputs, outputs) {' +
      '  const out = outputs[0], left = out[0], right = out[1] || out[0], n = left.length;' +
      '  let i = 0;' +
      '  while (i < n && this.queue.length) {' +
      '   const block = this.queue[0];' +
      '   left[i] = block[this.at]; right[i] = block[this.at + 1]; this.at += 2; i++;' +
      '   if (this.at >= block.length) { this.queue.shift(); this.at = 0; } }' +
      '  if (i < n) { left.fill(0, i); right.fill(0, i); if (this.played > 0) this.dry++; }' +
      '  this.played += i;' +
      '  if (++this.quanta % 8 === 0 || i < n)' +
      '   this.port.postMessage({played: this.played, time: currentTime + n / sampleRate, dry: this.dry});' +
      '  return true; } }' +
      ' registerProcessor("pelmora-output", PelmoraOutput);';
    var url = URL.createObjectURL(new Blob([code], {type: 'application/javascript'}));
    context.audioWorklet.addModule(url).then(function() {
      var node = new AudioWorkletNode(context, 'pelmora-output',
        {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2]});
      node.port.onmessage = function(e) {
        audio.played = e.data.played;
        audio.playedAt = e.data.time;
        audio.dry = e.data.dry;
        audio.topUp(false);
      };
      node.connect(context.destination);
      audio.node = node;
      audio.kind = 'worklet';
      audio.topUp(false);
    }).catch(function() { useScriptProcessor(); });
  }
  // The mix is made ahead, on the page's thread, by as much as the longest gap between frames
  // of the last two seconds needs (twice that, and a margin, for a frame longer than the last
  // ones): at 60 frames a second that is about 65 ms, which with the device's own output
  // latency keeps what is heard within 100 ms of the frame that played it; frames of 100 ms get
  // about 230 ms, so the queue does not run dry.
  var rate = context.sampleRate, step = frames >> 3;  // blocks of 128 frames, one render quantum
  audio.sent = 0; audio.played = 0; audio.playedAt = 0; audio.dry = 0; audio.aheadMs = 50; audio.lastFrame = 0;
  var gaps = [];
  var aim = function(now) {
    if (audio.lastFrame) gaps.push([now, now - audio.lastFrame]);
    audio.lastFrame = now;
    while (gaps.length && gaps[0][0] < now - 2000) gaps.shift();
    var longest = 0;
    for (var g = 0; g < gaps.length; g++) longest = Math.max(longest, gaps[g][1]);
    audio.aheadMs = Math.min(400, Math.max(50, 2 * longest + 30));
    audio.longestMs = longest;
  };
  audio.topUp = function(fromFrame) {
    if (fromFrame) aim(performance.now());
    if (audio.kind !== 'worklet' || context.state !== 'running') return;
    var played = audio.played + Math.max(0, context.currentTime - audio.playedAt) * rate;
    var want = Math.ceil((audio.aheadMs / 1000 * rate - (audio.sent - played)) / step);
    if (want <= 0) return;
    var copy = new Float32Array(2 * step * want), block = mix(step * want);
    if (block) copy.set(block);
    audio.sent += step * want;
    audio.node.port.postMessage(copy, [copy.buffer]);
  };
  audio.latencyMs = function() { return audio.aheadMs + 1000 * (context.outputLatency || context.baseLatency || 0); };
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

void WebAudioOutput::TopUp() {
  if (!started) return;
  EM_ASM({
    if (Module.pelmoraAudio && Module.pelmoraAudio.topUp) Module.pelmoraAudio.topUp(true);
  });
}

float* WebAudioOutput::Pull(int frames) {
  if (!pulled || frames <= 0) return nullptr;
  // Resizing may move the buffer, so a returned pointer holds only until the next pull.
  block.resize(size_t(frames) * 2);
  pulled->Mix(block.data(), frames, 2);
  return block.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE float* pelmora_audio_mix(int frames) { return WebAudioOutput::Pull(frames); }
