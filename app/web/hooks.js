// The test page's window.boxburst (docs/web.md), over the bb_hook_* functions of PageHooks.cpp.
// Set once the game has started; window.boxburstReady resolves with it.
(function () {
  var resolveReady;
  window.boxburstReady = new Promise(function (resolve) { resolveReady = resolve; });
  var actions = {down: 0, move: 1, up: 2};
  window.boxburstStarted = function (page) {
    // The test page starts paused, before its first frame: its loading screen goes at once.
    if (window.boxburstLoading) window.boxburstLoading.done();
    var scratch = Module._malloc(32);
    // Drawing-buffer pixels to client (CSS) pixels.
    var toClient = function (x, y) {
      var c = page.canvas, r = c.getBoundingClientRect();
      return {x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height};
    };
    var api = {
      step: function (n) { return Module._bb_hook_step(n | 0); },
      resume: function () { Module._bb_hook_resume(); },
      pointer: function (action, x, y, id) {
        if (!(action in actions)) throw new Error('pointer action is down, move or up: ' + action);
        Module._bb_hook_pointer(actions[action], x, y, id | 0);
      },
      pointerEvents: function () { return page.delivered; },
      button: function (name) {
        var s = allocateUTF8(name);
        var found = Module._bb_hook_button(s, scratch);
        Module._free(s);
        if (!found) return null;
        var f = scratch >> 2;
        var a = toClient(HEAPF32[f], HEAPF32[f + 1]);
        var b = toClient(HEAPF32[f] + HEAPF32[f + 2], HEAPF32[f + 1] + HEAPF32[f + 3]);
        return {x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y, visible: HEAPF32[f + 4] > 0};
      },
      toClient: function (x, y) {
        Module._bb_hook_to_screen(x, y, scratch);
        return toClient(HEAPF32[scratch >> 2], HEAPF32[(scratch >> 2) + 1]);
      },
      parse: function (script) {
        var s = allocateUTF8(script);
        var ok = Module._bb_hook_parse(s);
        Module._free(s);
        return {ok: !!ok, err: UTF8ToString(Module._bb_hook_error())};
      },
      run: function (line) {
        var s = allocateUTF8(line);
        var ok = Module._bb_hook_run(s);
        Module._free(s);
        return {ok: !!ok, out: UTF8ToString(Module._bb_hook_text()), err: UTF8ToString(Module._bb_hook_error())};
      },
      dump: function () { return UTF8ToString(Module._bb_hook_dump()); },
      seed: function () { return UTF8ToString(Module._bb_hook_seed()); },
      frames: function () { return Module._bb_hook_frames(); },
      art: function () {
        return {painted: Module._bb_hook_art(0), taken: Module._bb_hook_art(1), sized: Module._bb_hook_art(2),
                painting: Module._bb_hook_art(3) > 0};
      }
    };
    window.boxburst = api;
    resolveReady(api);
  };
})();
