// Start-up and frame cost of the page in headless Chromium, through the DevTools protocol (node's
// own WebSocket; no packages). Serve build-web/ first, e.g. python3 -m http.server -d build-web 8713.
//
//   node --experimental-websocket tools/web-bench.mjs [base address] [loads]
//
// Prints, for the shipping page, navigation to first frame over a few loads (the wasm and the
// fonts from the server, the art painted at the screen's size), and for the test page the cost of
// a frame (simulation, drawing list and issuing the draw calls, not the GPU's time) at home and
// during a volley. tools/web-volley-bench.mjs runs the frames again and again and says where the
// longest went.
import {freshTab, launchChromium} from './web-devtools.mjs';

const base = process.argv[2] || 'http://127.0.0.1:8713';
const loads = Number(process.argv[3] || 5);
const browser = await launchChromium();
const tab = await freshTab(browser);
const send = tab.send;
const evaluate = tab.evaluate;
const until = (expression, ms = 20000) => tab.until(expression, ms);

try {
  // A phone's portrait screen, as the browser tests use (freshTab), with the browser's cache off.
  await send('Network.setCacheDisabled', {cacheDisabled: true});
  const starts = [];
  for (let i = 0; i < loads; ++i) {
    await send('Page.navigate', {url: `${base}/page/index.html`});
    await until('window.boxburstFirstFrame !== undefined');
    starts.push(await evaluate('window.boxburstFirstFrame'));
  }
  starts.sort((a, b) => a - b);
  console.log(`page: navigation to first frame ${starts.map((s) => (s / 1000).toFixed(2)).join(', ')} s`);

  await send('Page.navigate', {url: `${base}/testpage/index.html?seed=7`});
  await until('window.boxburst !== undefined');
  // Each frame is followed, untimed, by a pixel read back from the canvas, which waits until the
  // browser's rasteriser has drawn it: stepped without that wait, hundreds of frames queue up
  // behind the rasteriser, and the frame that meets the browser reading all of them back for the
  // screen takes the whole wait (docs/performance.md). That wait is printed apart.
  const frameCost = (frames) => evaluate(`(() => {
    const bb = window.boxburst, times = [], drawn = [], pixel = new Uint8Array(4);
    const gl = document.getElementById('game').getContext('webgl');
    let longestAt = 0;
    for (let i = 0; i < ${frames}; ++i) {
      const t = performance.now();
      bb.step(1);
      times.push(performance.now() - t);
      if (times[i] > times[longestAt]) longestAt = i;
      const d = performance.now();
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      drawn.push(performance.now() - d);
    }
    const at = bb.frames() - ${frames} + longestAt + 1;
    times.sort((a, b) => a - b);
    drawn.sort((a, b) => a - b);
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    return mean.toFixed(3) + ' ms mean, ' + times[Math.floor(times.length / 2)].toFixed(3) + ' median, ' +
      times[times.length - 1].toFixed(3) + ' longest (frame ' + at + '); the rasteriser ' +
      drawn[Math.floor(drawn.length / 2)].toFixed(1) + ' ms median a frame';
  })()`);
  await evaluate('window.boxburst.run("wait 1")');
  console.log(`testpage: a frame at home: ${await frameCost(300)}`);
  await evaluate(`(() => {
    const bb = window.boxburst;
    bb.run('click btn_playFirst');
    bb.run('waitfor touch 10');
    bb.pointer('down', 540, 1000, 0); bb.step(1);
    bb.pointer('move', 470, 1400, 0); bb.step(1);
    bb.pointer('up', 470, 1400, 0); bb.step(1);
  })()`);
  console.log(`testpage: a frame of the first volley: ${await frameCost(300)}`);
} finally {
  await browser.close();
}
