// The WebAudio side of WebAudioOutput: the context, made or resumed on a touch, a buffer per clip
// (keyed by the clip's address, which lives as long as the run) and the voice playing per channel.
// While the game is paused the context is suspended, and a touch (on the pause screen) does not
// wake it: only the game's resume does.
mergeInto(LibraryManager.library, {
  $BBAudio: {
    ctx: null,
    paused: false,
    buffers: {},
    voices: [],
    unlock: function () {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      if (!BBAudio.ctx) {
        try {
          BBAudio.ctx = new Ctx();
        } catch (e) {
          return;
        }
      }
      if (!BBAudio.paused && BBAudio.ctx.state !== 'running') BBAudio.ctx.resume();
    }
  },

  bb_audio_init__deps: ['$BBAudio'],
  bb_audio_init: function () {
    // For the browser tests, which read the context's state.
    window.boxburstAudio = BBAudio;
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
      document.addEventListener(type, BBAudio.unlock, {capture: true, passive: true});
    });
  },

  bb_audio_play__deps: ['$BBAudio'],
  bb_audio_play: function (channel, clip, samples, count, rate, volume) {
    var ctx = BBAudio.ctx;
    if (!ctx || ctx.state !== 'running') return 0;
    var buffer = BBAudio.buffers[clip];
    if (!buffer) {
      buffer = ctx.createBuffer(1, count, rate);
      var data = buffer.getChannelData(0), s = samples >> 1;
      for (var i = 0; i < count; ++i) data[i] = HEAP16[s + i] / 32768;
      BBAudio.buffers[clip] = buffer;
    }
    var old = BBAudio.voices[channel];
    if (old) {
      try { old.stop(); } catch (e) {}
    }
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    var gain = ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(ctx.destination);
    source.start();
    BBAudio.voices[channel] = source;
    return 1;
  },

  bb_audio_pause__deps: ['$BBAudio'],
  bb_audio_pause: function (paused) {
    BBAudio.paused = !!paused;
    var ctx = BBAudio.ctx;
    if (!ctx) return;
    // Both return promises the game does not wait for; a refused resume is retried on a touch.
    if (paused) ctx.suspend(); else ctx.resume();
  },

  bb_audio_stop__deps: ['$BBAudio'],
  bb_audio_stop: function (channel) {
    var v = BBAudio.voices[channel];
    if (v) {
      try { v.stop(); } catch (e) {}
    }
    BBAudio.voices[channel] = null;
  }
});
