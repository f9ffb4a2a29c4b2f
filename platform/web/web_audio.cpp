#include "platform/web/web_audio.h"

#include <emscripten.h>

namespace px {

namespace {

EM_JS(void, px_audio_init, (), {
  if (Module.pxAudio) return;
  var a = { ctx: null, bytes: {}, buffers: {}, names: {} };
  Module.pxAudio = a;
  a.decode = function(id) {
    if (!a.ctx || a.buffers[id] !== undefined || !a.bytes[id]) return;
    a.buffers[id] = null;  // decoding
    var bytes = a.bytes[id];
    a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
      .then(function(buffer) { a.buffers[id] = buffer; },
            function(e) { console.warn('pebblix: sound ' + a.names[id] + ' not decoded: ' + e); });
  };
  var unlock = function() {
    try {
      if (!a.ctx) {
        var Ctx = window.AudioContext || window.webkitAudioContext;
        if (!Ctx) return;
        a.ctx = new Ctx();
        for (var id in a.bytes) a.decode(id);
      }
      if (a.ctx.state !== 'running') a.ctx.resume();
    } catch (e) {
      console.warn('pebblix: no sound: ' + e);
    }
  };
  ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  });
});

EM_JS(void, px_audio_preload, (int id, const char* name, const char* path), {
  var a = Module.pxAudio;
  if (a.bytes[id]) return;
  try {
    a.bytes[id] = FS.readFile(UTF8ToString(path));
    a.names[id] = UTF8ToString(name);
    a.decode(id);
  } catch (e) {
    console.warn('pebblix: sound ' + UTF8ToString(path) + ' not readable: ' + e);
  }
});

EM_JS(void, px_audio_play, (int id, float volume), {
  var a = Module.pxAudio;
  if (!a.ctx || a.ctx.state !== 'running' || !a.buffers[id]) return;
  var source = a.ctx.createBufferSource();
  source.buffer = a.buffers[id];
  var gain = a.ctx.createGain();
  gain.gain.value = volume;
  source.connect(gain);
  gain.connect(a.ctx.destination);
  source.start();
});

EM_JS(int, px_audio_running, (), {
  return Module.pxAudio && Module.pxAudio.ctx && Module.pxAudio.ctx.state === 'running' ? 1 : 0;
});

}  // namespace

WebAudioOutput::WebAudioOutput() { px_audio_init(); }

void WebAudioOutput::Preload(const AudioClip& clip) {
  if (clip.missing || clip.file.empty()) return;
  px_audio_preload(clip.id, clip.Name().c_str(), clip.file.c_str());
}

void WebAudioOutput::Play(const AudioClip& clip, float volume) {
  if (clip.missing || clip.file.empty()) return;
  Preload(clip);
  px_audio_play(clip.id, volume);
}

bool WebAudioRunning() { return px_audio_running() != 0; }

}  // namespace px
