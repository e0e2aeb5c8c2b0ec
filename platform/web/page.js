// The page around the game: the canvas's drawing buffer (its CSS size times the device pixel
// ratio, at most 2), resizes, the loading screen's end, and pointer input: the mouse is pointer 0,
// each finger gets the
// smallest free id from 1 while it is down, as in the native window. Positions go to the game in
// drawing-buffer pixels, which it maps to the canvas as the native window maps its pixels. The
// page's visibility goes to the game as the native window's focus does.
mergeInto(LibraryManager.library, {
  $BBPage: {
    canvas: null,
    fingers: [],
    mouseDown: false,
    // The canvas's CSS size follows the window's alone: read once, it holds until a resize.
    sized: false,
    watching: false,
    // Pointer events handed to the game: a test waits for this before it steps (Chrome delivers a
    // touchmove on its next animation frame).
    delivered: 0,
    init: function () {
      if (BBPage.canvas) return;
      var canvas = document.getElementById('game');
      BBPage.canvas = canvas;
      // Sized while the wasm came in (webgl.js) and no resize since: the size stands, and reading
      // it again would lay out the loading screen, changed by its bar, in the middle of the start.
      if (!BBPage.sized) BBPage.fit();
      window.addEventListener('resize', function () {
        if (BBPage.fit()) _bb_page_resize(canvas.width, canvas.height);
      });
      var opts = {passive: false};
      canvas.addEventListener('mousedown', function (e) {
        if (e.button !== 0) return;
        BBPage.mouseDown = true;
        BBPage.send(0, e.clientX, e.clientY, 0);
      });
      window.addEventListener('mousemove', function (e) {
        if (BBPage.mouseDown) BBPage.send(1, e.clientX, e.clientY, 0);
      });
      window.addEventListener('mouseup', function (e) {
        if (e.button !== 0 || !BBPage.mouseDown) return;
        BBPage.mouseDown = false;
        BBPage.send(2, e.clientX, e.clientY, 0);
      });
      // Touches are the game's alone: no scrolling, zooming or mouse events made up from them. Only
      // an event the browser lets the page cancel is cancelled (asking of another one is an error
      // in the console). A touch the system takes away (an edge gesture, the notification shade)
      // is a cancel (3), never a release: the finger was not lifted, so nothing fires.
      var touch = function (action) {
        return function (e) {
          if (e.cancelable) e.preventDefault();
          for (var i = 0; i < e.changedTouches.length; ++i) {
            var t = e.changedTouches[i];
            var id = BBPage.finger(t.identifier, action === 0);
            if (id < 0) continue;
            BBPage.send(action, t.clientX, t.clientY, id);
            if (action >= 2) BBPage.fingers[id - 1] = null;
          }
        };
      };
      canvas.addEventListener('touchstart', touch(0), opts);
      canvas.addEventListener('touchmove', touch(1), opts);
      canvas.addEventListener('touchend', touch(2), opts);
      canvas.addEventListener('touchcancel', touch(3), opts);
      // The tab hidden (another tab, the phone's home screen, a call) or the page left: the game
      // pauses behind its pause screen, its sound held; shown again, it waits for RESUME.
      document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') _bb_page_background(); else _bb_page_foreground();
      });
      window.addEventListener('pagehide', function () { _bb_page_background(); });
      window.addEventListener('pageshow', function () {
        if (document.visibilityState !== 'hidden') _bb_page_foreground();
      });
    },
    // Drawing buffer = CSS size x device pixel ratio (up to 2: more costs fill rate, not looks).
    fit: function () {
      return BBPage.fitCanvas(BBPage.canvas);
    },
    fitCanvas: function (c) {
      if (!BBPage.watching) {
        BBPage.watching = true;
        window.addEventListener('resize', function () { BBPage.sized = false; });
      }
      BBPage.sized = true;
      var ratio = Math.min(window.devicePixelRatio || 1, 2);
      var w = Math.max(1, Math.round(c.clientWidth * ratio));
      var h = Math.max(1, Math.round(c.clientHeight * ratio));
      if (c.width === w && c.height === h) return false;
      c.width = w;
      c.height = h;
      return true;
    },
    finger: function (identifier, allocate) {
      var f = BBPage.fingers;
      for (var i = 0; i < f.length; ++i) if (f[i] === identifier) return i + 1;
      if (!allocate) return -1;
      for (var j = 0; j < f.length; ++j) {
        if (f[j] === null || f[j] === undefined) {
          f[j] = identifier;
          return j + 1;
        }
      }
      f.push(identifier);
      return f.length;
    },
    // Client (CSS) pixels to drawing-buffer pixels.
    send: function (action, clientX, clientY, id) {
      var c = BBPage.canvas, r = c.getBoundingClientRect();
      var x = (clientX - r.left) * c.width / r.width;
      var y = (clientY - r.top) * c.height / r.height;
      _bb_page_pointer(action, x, y, id);
      BBPage.delivered++;
    }
  },

  bb_canvas_width__deps: ['$BBPage'],
  bb_canvas_width: function () {
    BBPage.init();
    return BBPage.canvas.width;
  },

  bb_canvas_height__deps: ['$BBPage'],
  bb_canvas_height: function () {
    BBPage.init();
    return BBPage.canvas.height;
  },

  bb_page_started__deps: ['$BBPage'],
  bb_page_started: function () {
    var started = window.boxburstStarted;
    if (started) started(BBPage);
  },

  // The first frame is drawn: it takes the loading screen's place.
  bb_page_first_frame: function () {
    window.boxburstFirstFrame = performance.now();
    if (window.boxburstLoading) window.boxburstLoading.done();
  },

  // The game cannot run in this browser: the loading screen says so in plain words.
  bb_page_failed: function (why, details) {
    var text = UTF8ToString(why), more = UTF8ToString(details);
    if (window.boxburstLoading) window.boxburstLoading.fail(text, more);
    else console.error(text + ' (' + more + ')');
  }
});
