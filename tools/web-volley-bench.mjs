// The longest frames of the test page in headless Chromium with SwiftShader (no GPU), run after run,
// and what each spent its time in. Through the DevTools protocol (node's own WebSocket and http; no
// packages); it serves build-web/ itself.
//
//   node --experimental-websocket tools/web-volley-bench.mjs [runs] [--realtime | --drain | --control]
//     [--trace DIR] [--frames DIR] [--folder build-web]          (20 runs)
//
// Every run is a browser process of its own, as tools/web-bench.mjs starts one: the test page at
// seed 7, one second of home, then 300 frames at home and 300 of the first volley, each stepped
// through the test page's hooks (window.boxburst.step(1): the game's frame, its drawing list and
// the WebGL calls, not the GPU's time, which the browser runs behind the page). Every WebGL and 2D
// canvas call of the page is timed (a wrapper around each, set before the page's own script), so
// a long frame says which call it was spent in.
//
// --control draws, instead of the game, a fixed triangle list the way the game draws one (a
// full-screen opaque picture, then 160 blended quads of one small picture, one vertex upload a
// frame), in the same steps as a run of the game: what the browser and its software rasteriser
// cost on their own. --drain reads a pixel of the canvas after every timed frame (untimed), which
// waits until the rasteriser has drawn it, and prints that wait: the rasteriser's time a frame.
// --realtime lets the page run on its own loop instead, from its first frame (the browser's
// animation frames, each frame presented; PLAY tapped and the volley fired through the hooks'
// pointer): 300 frames at home and 600 of the first volley, the frame being the time between two
// animation frames, what a player sees.
// --trace DIR records a performance trace of every run (GPU process included) and keeps those
// with a frame over 50 ms in DIR. --frames DIR writes every frame of every run to DIR/run-N.json
// (its time, the wall clock, the calls it spent most in, the textures it made, filled or dropped).
//
// Prints a line per run (the machine's load average beside it) and a table for docs/performance.md.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import {launchChromium, sleep} from './web-devtools.mjs';

const args = process.argv.slice(2);
const option = (name) => {
  const i = args.indexOf(name);
  if (i < 0) return undefined;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
};
const flag = (name) => {
  const i = args.indexOf(name);
  if (i >= 0) args.splice(i, 1);
  return i >= 0;
};
const control = flag('--control');
const drain = flag('--drain');
const realtime = flag('--realtime');
const traceDir = option('--trace');
const framesDir = option('--frames');
const folder = path.resolve(option('--folder') || 'build-web');
const runs = Number(args[0] || 20);
const kLong = 250;

// The control page: the game's shaders and context, a fixed list drawn as the game draws.
const controlPage = `<!doctype html><meta charset="utf-8">
<style>html,body{margin:0;height:100%;background:#000}canvas{display:block;width:100%;height:100%}</style>
<canvas id="game"></canvas><script>
(function () {
  var c = document.getElementById('game');
  c.width = c.clientWidth; c.height = c.clientHeight;
  var gl = c.getContext('webgl', {alpha: false, antialias: false, depth: false, stencil: false,
    premultipliedAlpha: false, preserveDrawingBuffer: false});
  function shader(type, text) { var s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; }
  var prog = gl.createProgram();
  gl.attachShader(prog, shader(gl.VERTEX_SHADER, 'attribute vec2 p;attribute vec2 t;attribute vec4 c;uniform vec2 s;' +
    'varying vec2 vt;varying vec4 vc;void main(){vt=t;vc=c;gl_Position=vec4(p.x/s.x*2.0-1.0,1.0-p.y/s.y*2.0,0.0,1.0);}'));
  gl.attachShader(prog, shader(gl.FRAGMENT_SHADER, 'precision mediump float;uniform sampler2D u;varying vec2 vt;' +
    'varying vec4 vc;void main(){gl_FragColor=texture2D(u,vt)*vc;}'));
  gl.bindAttribLocation(prog, 0, 'p'); gl.bindAttribLocation(prog, 1, 't'); gl.bindAttribLocation(prog, 2, 'c');
  gl.linkProgram(prog); gl.useProgram(prog);
  var w = c.width, h = c.height;
  gl.uniform2f(gl.getUniformLocation(prog, 's'), w, h);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  for (var a = 0; a < 3; ++a) gl.enableVertexAttribArray(a);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
  gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 8);
  gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, 16);
  gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
  function texture(tw, th) {
    var px = new Uint8Array(tw * th * 4);
    for (var i = 0; i < px.length; ++i) px[i] = (i * 37) & 255;
    var t = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, t);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, tw, th, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
    return t;
  }
  var back = texture(w, h), small = texture(64, 64);
  var quads = 161, f32 = new Float32Array(quads * 6 * 5), u32 = new Uint32Array(f32.buffer);
  function quad(q, x, y, qw, qh, rgba) {
    var xs = [x, x + qw, x + qw, x, x + qw, x], ys = [y, y, y + qh, y, y + qh, y + qh];
    var us = [0, 1, 1, 0, 1, 0], vs = [0, 0, 1, 0, 1, 1];
    for (var i = 0; i < 6; ++i) {
      var o = (q * 6 + i) * 5;
      f32[o] = xs[i]; f32[o + 1] = ys[i]; f32[o + 2] = us[i]; f32[o + 3] = vs[i]; u32[o + 4] = rgba;
    }
  }
  quad(0, 0, 0, w, h, 0xffffffff);
  for (var q = 1; q < quads; ++q) quad(q, (q * 53) % (w - 60), (q * 97) % (h - 60), 56, 56, 0xc0ffffff);
  var frames = 0;
  window.boxburst = {
    step: function (n) {
      for (var i = 0; i < n; ++i, ++frames) {
        gl.viewport(0, 0, w, h);
        gl.bufferData(gl.ARRAY_BUFFER, f32, gl.STREAM_DRAW);
        gl.disable(gl.BLEND);
        gl.bindTexture(gl.TEXTURE_2D, back);
        gl.drawArrays(gl.TRIANGLES, 0, 6);
        gl.enable(gl.BLEND);
        gl.bindTexture(gl.TEXTURE_2D, small);
        gl.drawArrays(gl.TRIANGLES, 6, (quads - 1) * 6);
      }
      return frames;
    },
    frames: function () { return frames; },
    run: function () { return {ok: true, out: '', err: ''}; },
    pointer: function () {}
  };
})();
</script>`;

// Every call of the page's WebGL and 2D contexts timed, per frame.
const wrapCalls = `(() => {
  const spent = window.boxburstCalls = new Map();
  const counts = window.boxburstCounts = new Map();
  for (const type of [WebGLRenderingContext, CanvasRenderingContext2D]) {
    const proto = type.prototype;
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (name === 'constructor' || typeof d.value !== 'function') continue;
      const f = d.value;
      proto[name] = function () {
        if (name === 'bufferData') window.boxburstBytes = arguments[1].byteLength;
        const t = performance.now();
        try {
          return f.apply(this, arguments);
        } finally {
          spent.set(name, (spent.get(name) || 0) + performance.now() - t);
          counts.set(name, (counts.get(name) || 0) + 1);
        }
      };
    }
  }
})();`;

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.woff2': 'font/woff2', '.png': 'image/png', '.json': 'application/json'};
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (name === '/control/index.html') {
    res.setHeader('Content-Type', types['.html']);
    res.end(controlPage);
    return;
  }
  let file = path.join(folder, name);
  if (!file.startsWith(folder)) file = folder;
  if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
  if (!fs.existsSync(file)) {
    res.statusCode = 404;
    res.end();
    return;
  }
  res.setHeader('Content-Type', types[path.extname(file)] || 'application/octet-stream');
  res.setHeader('Cache-Control', 'no-cache');
  res.end(fs.readFileSync(file));
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}`;

// One browser process: the frames it stepped, each with its time and the calls it spent it in.
async function oneRun(run) {
  const browser = await launchChromium();
  const {send} = browser;
  try {
    const {targetInfos} = await send('Target.getTargets');
    const {sessionId} = await send('Target.attachToTarget', {targetId: targetInfos.find((t) => t.type === 'page').targetId, flatten: true});
    const tab = (m, p) => send(m, p, sessionId);
    const evaluate = async (expression) => {
      const r = await tab('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
      if (r.exceptionDetails) throw new Error(r.exceptionDetails.text);
      return r.result.value;
    };
    const until = async (expression, ms = 30000) => {
      for (let t = 0; t < ms; t += 20) {
        if (await evaluate(expression).catch(() => false)) return;
        await sleep(20);
      }
      throw new Error('timed out: ' + expression);
    };
    await tab('Emulation.setDeviceMetricsOverride', {width: 540, height: 960, deviceScaleFactor: 1, mobile: true});
    await tab('Page.enable');
    await tab('Page.addScriptToEvaluateOnNewDocument', {source: wrapCalls});
    if (traceDir) {
      await send('Tracing.start', {transferMode: 'ReturnAsStream', traceConfig: {includedCategories: [
        'toplevel', 'v8', 'blink', 'gpu', 'gpu.service', 'gpu.angle', 'disabled-by-default-gpu.service',
        'disabled-by-default-gpu.decoder', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'viz', 'cc']}});
    }
    await tab('Page.navigate', {url: control ? `${base}/control/index.html` : `${base}/testpage/index.html?seed=7`});
    await until('window.boxburst !== undefined');
    // Each frame's time, its first and second costliest calls, and the wall clock at its end.
    const frames = (n) => evaluate(`(() => {
      const bb = window.boxburst, spent = window.boxburstCalls, counts = window.boxburstCounts, out = [];
      const gl = document.getElementById('game').getContext('webgl');
      // Calls that make or drop a GL object, or hand it data: counted, as they are rare.
      const rare = ['texImage2D', 'texSubImage2D', 'deleteTexture', 'createTexture', 'getImageData', 'fillText'];
      for (let i = 0; i < ${n}; ++i) {
        spent.clear();
        counts.clear();
        const t = performance.now();
        bb.step(1);
        const ms = performance.now() - t;
        const calls = [...spent.entries()].sort((a, b) => b[1] - a[1]).slice(0, 2);
        let gpu = 0;
        if (${drain}) {
          const g = performance.now();
          gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
          gpu = performance.now() - g;
        }
        const made = rare.filter((r) => counts.has(r)).map((r) => r + ' x' + counts.get(r)).join(' ');
        out.push({ms, gpu, at: Date.now(), frame: bb.frames(), calls, made, bytes: window.boxburstBytes,
          draws: counts.get('drawArrays') || 0, counts: Object.fromEntries(counts)});
      }
      return out;
    })()`);
    let all;
    // The page on its own loop: the time between the browser's animation frames is the frame.
    const live = (n) => evaluate(`new Promise((done) => {
      const bb = window.boxburst, out = [];
      let last = 0;
      const tick = (t) => {
        if (last) out.push({ms: t - last, gpu: 0, at: Date.now(), frame: bb.frames(), calls: [], made: ''});
        last = t;
        if (out.length < ${n}) requestAnimationFrame(tick); else done(out);
      };
      requestAnimationFrame(tick);
    })`);
    if (realtime) {
      // Nothing stepped: every frame is the page's own, from the first.
      await evaluate('window.boxburst.resume()');
      await live(60);
      const home = await live(300);
      // PLAY tapped as a script's click (down and up in one frame), at its place in canvas units.
      await evaluate(`(() => {
        const bb = window.boxburst, b = bb.button('btn_playFirst');
        const o = bb.toClient(0, 0), e = bb.toClient(1080, 1920);
        const x = (b.x + b.width / 2 - o.x) * 1080 / (e.x - o.x), y = (b.y + b.height / 2 - o.y) * 1920 / (e.y - o.y);
        bb.pointer('down', x, y, 0);
        bb.pointer('up', x, y, 0);
      })()`);
      await until('JSON.parse(window.boxburst.dump()).InGameManager.touchPanelActive', 20000);
      const frame = () => evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
      await evaluate(`window.boxburst.pointer('down', 540, 1000, 0)`);
      await frame();
      await evaluate(`window.boxburst.pointer('move', 470, 1400, 0)`);
      await frame();
      await evaluate(`window.boxburst.pointer('up', 470, 1400, 0)`);
      await until('JSON.parse(window.boxburst.dump()).BallShootingManager.ballsInFlight > 0', 5000);
      all = home.concat(await live(600));
    } else if (control) {
      // In the same steps as the game's run: a second, 300 timed frames, the volley's start, 300 more.
      await evaluate('window.boxburst.step(60)');
      const first = await frames(300);
      await evaluate('window.boxburst.step(63)');
      all = first.concat(await frames(300));
    } else {
      await evaluate('window.boxburst.run("wait 1")');
      const home = await frames(300);
      await evaluate(`(() => {
        const bb = window.boxburst;
        bb.run('click btn_playFirst');
        bb.run('waitfor touch 10');
        bb.pointer('down', 540, 1000, 0); bb.step(1);
        bb.pointer('move', 470, 1400, 0); bb.step(1);
        bb.pointer('up', 470, 1400, 0); bb.step(1);
      })()`);
      all = home.concat(await frames(300));
    }
    const longest = all.reduce((a, b) => (b.ms > a.ms ? b : a));
    if (traceDir) {
      const seen = browser.events.length;
      await send('Tracing.end');
      let complete;
      while (!(complete = browser.events.slice(seen).find((e) => e.method === 'Tracing.tracingComplete'))) await sleep(20);
      const {stream} = complete.params;
      if (longest.ms > 50) {
        fs.mkdirSync(traceDir, {recursive: true});
        const file = path.join(traceDir, `run-${run}.json`);
        const out = fs.openSync(file, 'w');
        for (;;) {
          const chunk = await send('IO.read', {handle: stream, size: 1 << 20});
          fs.writeSync(out, chunk.base64Encoded ? Buffer.from(chunk.data, 'base64') : chunk.data);
          if (chunk.eof) break;
        }
        fs.closeSync(out);
        longest.trace = file;
      }
      await send('IO.close', {handle: stream});
    }
    return {all, longest};
  } finally {
    await browser.close();
  }
}

const fmt = (ms) => ms.toFixed(1);
const where = (f) => f.calls.filter(([, ms]) => ms >= 0.05).map(([name, ms]) => `${name} ${fmt(ms)}`).join(', ') || 'no call';
// The last frames before a long one that made, filled or dropped a texture.
const before = (all, f) => {
  const i = all.indexOf(f);
  return all.slice(Math.max(0, i - 30), i + 1).filter((g) => g.made).slice(-3)
    .map((g) => `${g.frame}: ${g.made}`).join(', ') || 'no texture made in the 30 frames before';
};
const rows = [];
try {
  for (let run = 1; run <= runs; ++run) {
    const load = os.loadavg()[0];
    const {all, longest} = await oneRun(run);
    if (framesDir) {
      fs.mkdirSync(framesDir, {recursive: true});
      fs.writeFileSync(path.join(framesDir, `run-${run}.json`), JSON.stringify(all));
    }
    const sorted = all.map((f) => f.ms).sort((a, b) => a - b);
    const over = all.filter((f) => f.ms > 50);
    const gpus = all.map((f) => f.gpu).sort((a, b) => a - b);
    const row = {run, load, longest, median: sorted[sorted.length >> 1], over, gpu: gpus[gpus.length >> 1], gpuMax: gpus[gpus.length - 1]};
    rows.push(row);
    console.log(`run ${run} (load ${load.toFixed(1)}): longest ${fmt(longest.ms)} ms at frame ${longest.frame} ` +
      `(${where(longest)}), median ${sorted[sorted.length >> 1].toFixed(2)} ms, ${over.length} over 50 ms` +
      (over.length ? ': ' + over.map((f) => `${fmt(f.ms)} at ${f.frame} (${where(f)}; ${before(all, f)})`).join('; ') : '') +
      (longest.trace ? `; trace ${longest.trace}` : '') +
      (drain ? `; the rasteriser's time a frame (a pixel read after it, untimed) ${row.gpu.toFixed(2)} ms median, ${fmt(row.gpuMax)} longest` : ''));
  }
} finally {
  server.close();
}
console.log('\n| run | load | longest frame | at frame | spent in | frames over 50 ms |');
console.log('| ---: | ---: | ---: | ---: | --- | ---: |');
for (const r of rows) {
  console.log(`| ${r.run} | ${r.load.toFixed(1)} | ${fmt(r.longest.ms)} ms | ${r.longest.frame} | ${where(r.longest)} | ${r.over.length} |`);
}
const worst = rows.reduce((a, b) => (b.longest.ms > a.longest.ms ? b : a));
console.log(`\nruns with a frame over ${kLong} ms: ${rows.filter((r) => r.longest.ms > kLong).length} of ${rows.length}; ` +
  `the longest ${fmt(worst.longest.ms)} ms (run ${worst.run})`);
