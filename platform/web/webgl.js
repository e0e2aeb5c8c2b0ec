// The WebGL side of WebGlRenderer: one program (texture times vertex colour), one stream vertex
// buffer, textures by the numbers the C++ side hands out (0 is a white pixel, for fills).
//
// A phone may take the context away (the tab in the background, the GPU reset). Frames are then
// skipped; once it is back, everything is made again and the generation counts up, which tells
// the C++ side to upload its pictures again.
mergeInto(LibraryManager.library, {
  // The context is made while the wasm is still coming in, with the canvas at its size by then:
  // the game's start finds it made, and resizes nothing unless the page's size changed meanwhile.
  $BBGL__deps: ['$BBPage'],
  $BBGL__postset: "if (typeof document !== 'undefined') Promise.resolve().then(function () { BBGL.early(); });",
  $BBGL: {
    gl: null,
    buffer: null,
    textures: [],
    screen: null,
    lost: false,
    generation: 0,
    // What the context is set to, so that a frame sends only what changed since the frame before.
    width: 0,
    height: 0,
    clipped: false,
    clip: [-1, -1, -1, -1],
    blending: false,
    bound: null,
    view: null,
    early: function () {
      var canvas = document.getElementById('game');
      if (!canvas || BBGL.gl) return;
      BBPage.fitCanvas(canvas);
      BBGL.init();
    },
    init: function () {
      if (BBGL.gl) return BBGL.gl;
      var canvas = document.getElementById('game');
      if (canvas && !BBGL.watching) {
        BBGL.watching = true;
        canvas.addEventListener('webglcontextlost', function (e) {
          e.preventDefault(); // asks for it back
          BBGL.lost = true;
        });
        canvas.addEventListener('webglcontextrestored', function () {
          BBGL.gl = null;
          BBGL.textures = [];
          BBGL.lost = false;
          BBGL.init();
          BBGL.generation++;
        });
      }
      // Drawn straight, like the native window: no page-colour blending, no multisampling.
      var gl = canvas && canvas.getContext('webgl', {alpha: false, antialias: false, depth: false,
        stencil: false, premultipliedAlpha: false, preserveDrawingBuffer: false});
      if (!gl) return null;
      var vs = gl.createShader(gl.VERTEX_SHADER);
      gl.shaderSource(vs, 'attribute vec2 p;attribute vec2 t;attribute vec4 c;uniform vec2 s;' +
        'varying vec2 vt;varying vec4 vc;void main(){vt=t;vc=c;' +
        'gl_Position=vec4(p.x/s.x*2.0-1.0,1.0-p.y/s.y*2.0,0.0,1.0);}');
      gl.compileShader(vs);
      var fs = gl.createShader(gl.FRAGMENT_SHADER);
      // Textures hold the game's 0xAARRGGBB words as they lie in memory (b, g, r, a): .bgra reads
      // them back as r, g, b, a, so no picture is converted before its upload.
      gl.shaderSource(fs, 'precision mediump float;uniform sampler2D u;varying vec2 vt;varying vec4 vc;' +
        'void main(){gl_FragColor=texture2D(u,vt).bgra*vc;}');
      gl.compileShader(fs);
      var prog = gl.createProgram();
      gl.attachShader(prog, vs);
      gl.attachShader(prog, fs);
      gl.bindAttribLocation(prog, 0, 'p');
      gl.bindAttribLocation(prog, 1, 't');
      gl.bindAttribLocation(prog, 2, 'c');
      gl.linkProgram(prog);
      gl.useProgram(prog);
      BBGL.screen = gl.getUniformLocation(prog, 's');
      BBGL.buffer = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, BBGL.buffer);
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 8);
      gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, 16);
      // Straight alpha, as our pictures are: colour by alpha, alpha kept opaque underneath.
      gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
      BBGL.gl = gl;
      BBGL.width = BBGL.height = 0;
      BBGL.clipped = BBGL.blending = false;
      BBGL.clip = [-1, -1, -1, -1];
      BBGL.bound = null;
      BBGL.textures[0] = BBGL.make(new Uint8Array([255, 255, 255, 255]), 1, 1);
      return gl;
    },
    bind: function (t) {
      if (t !== BBGL.bound) BBGL.gl.bindTexture(BBGL.gl.TEXTURE_2D, t);
      BBGL.bound = t;
    },
    drop: function (t) {
      if (t === BBGL.bound) BBGL.bound = null;
      BBGL.gl.deleteTexture(t);
    },
    // The frame's vertices as bytes: the view of the frame before when it is the same one (the
    // vertex buffer of the C++ side keeps its place, and frames of the same length are common).
    bytes: function (at, n) {
      var v = BBGL.view;
      if (!v || v.buffer !== HEAPU8.buffer || v.byteOffset !== at || v.length !== n) {
        v = BBGL.view = HEAPU8.subarray(at, at + n);
      }
      return v;
    },
    make: function (pixels, w, h) {
      var gl = BBGL.gl;
      var t = gl.createTexture();
      t.width = w;
      t.height = h;
      BBGL.bind(t);
      // Any size (WebGL 1 allows that only without mipmaps and repeat).
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      return t;
    }
  },

  bb_gl_available__deps: ['$BBGL'],
  bb_gl_available: function () {
    return BBGL.init() ? 1 : 0;
  },

  bb_gl_generation__deps: ['$BBGL'],
  bb_gl_generation: function () {
    return BBGL.generation;
  },

  bb_gl_upload__deps: ['$BBGL'],
  bb_gl_upload: function (texture, pixels, w, h) {
    var gl = BBGL.gl;
    if (!gl || BBGL.lost) return;
    var data = HEAPU8.subarray(pixels, pixels + w * h * 4), t = BBGL.textures[texture];
    // A new version of the same size goes into the texture it has.
    if (t && t.width === w && t.height === h) {
      BBGL.bind(t);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, data);
      return;
    }
    if (t) BBGL.drop(t);
    BBGL.textures[texture] = BBGL.make(data, w, h);
  },

  bb_gl_delete__deps: ['$BBGL'],
  bb_gl_delete: function (texture) {
    if (BBGL.gl && BBGL.textures[texture]) BBGL.drop(BBGL.textures[texture]);
    BBGL.textures[texture] = null;
  },

  bb_gl_draw__deps: ['$BBGL'],
  bb_gl_draw: function (vertices, vertexCount, runs, runCount, w, h) {
    var gl = BBGL.gl;
    if (!gl || BBGL.lost) return;
    if (w !== BBGL.width || h !== BBGL.height) {
      gl.viewport(0, 0, w, h);
      gl.uniform2f(BBGL.screen, w, h);
      BBGL.width = w;
      BBGL.height = h;
    }
    // A fresh store every frame: the browser need not wait for, or copy around, the frames before
    // that still read the old one (writing into one store kept at the largest size cost the
    // software rasteriser more a frame; docs/performance.md).
    gl.bufferData(gl.ARRAY_BUFFER, BBGL.bytes(vertices, vertexCount * 20), gl.STREAM_DRAW);
    var clip = BBGL.clip;
    var r = runs >> 2;
    for (var i = 0; i < runCount; ++i, r += 8) {
      var tex = HEAP32[r], first = HEAP32[r + 1], count = HEAP32[r + 2], blend = !!HEAP32[r + 3];
      var cw = HEAP32[r + 6];
      if (cw < 0) {
        if (BBGL.clipped) gl.disable(gl.SCISSOR_TEST);
        BBGL.clipped = false;
      } else {
        if (!BBGL.clipped) gl.enable(gl.SCISSOR_TEST);
        BBGL.clipped = true;
        // WebGL counts rows from the bottom.
        var cx = HEAP32[r + 4], ch = HEAP32[r + 7], cy = h - HEAP32[r + 5] - ch;
        if (cx !== clip[0] || cy !== clip[1] || cw !== clip[2] || ch !== clip[3]) {
          gl.scissor(cx, cy, cw, ch);
          clip[0] = cx;
          clip[1] = cy;
          clip[2] = cw;
          clip[3] = ch;
        }
      }
      if (blend !== BBGL.blending) {
        if (blend) gl.enable(gl.BLEND); else gl.disable(gl.BLEND);
        BBGL.blending = blend;
      }
      BBGL.bind(BBGL.textures[tex] || BBGL.textures[0]);
      gl.drawArrays(gl.TRIANGLES, first, count);
    }
  }
});
