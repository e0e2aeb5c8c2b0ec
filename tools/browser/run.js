// The browser tests of the web build, in headless Chromium through the DevTools protocol:
//
// - every headless case the native game plays (tools/web-cases.js: the command-line tests' recorded
//   runs and tests/web/cases.txt) played on the test page with real touches, its output compared
//   byte for byte with the native game's; a case the page cannot be given is named with the reason;
// - a save that survives a reload of the page (the test page on the browser's storage, and the
//   shipping page's own items);
// - the real-time loop: a tap starts a run and a drag fires, on the browser's animation frames;
// - a hidden tab: the game paused behind its pause screen, the audio context suspended until RESUME;
// - the shipping page played again without a network, from its service worker's cache;
// - screenshots of home, aim and a volley, kept in build-web/artefacts/;
// - what a player of the page expects of it (pagetests.js): whole saves under a full quota, a
//   cancelled touch that fires nothing, the loading screen and its plain failures, buttons a finger
//   can hit, the hint in a landscape tab;
// - the painted art kept for the next visit, and painted again when the build changed or the
//   store fails (artkeep.js);
// - a WebGL context lost mid-volley and given back, drawn again as a tab that kept it (drawing.js);
// - a phone's visit: a whole run by touch with sound on the shipping page, and its progress found
//   again in a new tab (phone.js).
//
// Prints one line per test and "N passed, N failed"; exits 1 when one failed.
//
//   node tools/browser/run.js [--native build/boxburst] [--chromium /usr/bin/chromium] [--only NAME]
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const web = path.join(root, 'build-web');
const puppeteer = require(require.resolve('puppeteer-core', { paths: [web] }));
const webCases = require(path.join(root, 'tools', 'web-cases.js'));

const options = { native: path.join(root, 'build', 'boxburst'), chromium: '/usr/bin/chromium', only: '' };
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error('usage: node tools/browser/run.js [--native EXE] [--chromium EXE] [--only NAME]');
    process.exit(2);
  }
  options[name] = process.argv[i + 1];
}

// Where a test waits for the page at most: a stuck page fails its test, it does not hang CI.
const kWaitMs = 20000;
const kViewport = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// build-web/ over http on 127.0.0.1, with the types the pages need.
function serve() {
  const types = {
    '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json',
    '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.woff2': 'font/woff2',
  };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(web, decodeURIComponent(url.pathname)));
    if (!file.startsWith(web + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function optionValue(list, name) {
  const i = list.indexOf(name);
  return i >= 0 ? list[i + 1] : undefined;
}

// One tab with the mobile viewport and a DevTools session for its touches.
async function openTab(browser, url) {
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: 'load' });
  const cdp = await page.target().createCDPSession();
  return { page, cdp, errors };
}

async function ready(tab) {
  await tab.page.waitForFunction(() => window.boxburstReady !== undefined, { timeout: kWaitMs });
  await tab.page.evaluate(() => window.boxburstReady.then(() => true));
}

// Real fingers: the active touches, sent whole with every change as the protocol wants them.
class Touches {
  constructor(tab) {
    this.tab = tab;
    this.active = new Map();
  }
  points() {
    return [...this.active.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id }));
  }
  async send(type, expected) {
    const page = this.tab.page;
    const before = await page.evaluate(() => window.boxburst.pointerEvents());
    await this.tab.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: this.points() });
    // The browser hands a touch to the page on its next animation frame: the frame is stepped only
    // once the page has it.
    await page.waitForFunction((n) => window.boxburst.pointerEvents() >= n, { timeout: kWaitMs }, before + expected);
  }
  async client(x, y) {
    return this.tab.page.evaluate((cx, cy) => window.boxburst.toClient(cx, cy), x, y);
  }
  async press(x, y, id) {
    this.active.set(id, await this.client(x, y));
    await this.send('touchStart', 1);
  }
  async drag(x, y, id) {
    this.active.set(id, await this.client(x, y));
    await this.send('touchMove', 1);
  }
  async release(x, y, id) {
    const at = await this.client(x, y);
    const last = this.active.get(id);
    // A lifted finger has no position of its own: it goes where it is lifted first.
    if (last && (last.x !== at.x || last.y !== at.y)) await this.drag(x, y, id);
    this.active.delete(id);
    await this.send('touchEnd', 1);
  }
  // A tap on the centre of a visible interface object: down and up in one frame, as a script's click.
  async tap(name) {
    const b = await this.tab.page.evaluate((n) => window.boxburst.button(n), name);
    // In the words of the native script runner, whose message a refused replay is compared with.
    if (!b) return `no interface object is named "${name}"`;
    if (!b.visible) return `"${name}" is not visible`;
    const id = 90;
    this.active.set(id, { x: b.x + b.width / 2, y: b.y + b.height / 2 });
    await this.send('touchStart', 1);
    this.active.delete(id);
    await this.send('touchEnd', 1);
    return '';
  }
}

async function step(tab, frames) {
  await tab.page.evaluate((n) => window.boxburst.step(n), frames);
}

// Plays a case's script on the test page: touches for the pointer and click lines, the page's own
// script runner for the rest. Returns what the page printed, the first failure and its script line.
async function playCase(browser, base, c) {
  const seed = optionValue(c.options, '--seed') || '0';
  const settings = c.settings === null ? '' : `&settings=${encodeURIComponent(c.settings)}`;
  const tab = await openTab(browser, `${base}/testpage/index.html?seed=${seed}${settings}`);
  try {
    await ready(tab);
    const touches = new Touches(tab);
    let out = '';
    let failure = '';
    let number = 0;
    // The game reads the whole script before it plays a line of it.
    const read = await tab.page.evaluate((s) => window.boxburst.parse(s), c.script || '');
    if (!read.ok) {
      const at = /script line (\d+)/.exec(read.err);
      return { out, failure: read.err || 'the script does not read', line: at ? Number(at[1]) : 0 };
    }
    for (const raw of (c.script || '').split('\n')) {
      number++;
      const line = raw.replace(/#.*/, '').trim();
      if (!line) continue;
      const words = line.split(/\s+/);
      const [action, x, y, id] = [words[0], Number(words[1]), Number(words[2]), Number(words[3] || 0)];
      if (action === 'press' || action === 'drag' || action === 'release') {
        await touches[action](x, y, id);
        await step(tab, 1);
      } else if (action === 'click') {
        failure = await touches.tap(words[1]);
        if (failure) break;
        await step(tab, 1);
      } else {
        const r = await tab.page.evaluate((l) => window.boxburst.run(l), line);
        out += r.out || '';
        if (!r.ok) {
          failure = r.err || `line ${number} failed`;
          break;
        }
      }
    }
    const seconds = optionValue(c.options, '--seconds');
    if (!failure && seconds !== undefined) {
      const frames = await tab.page.evaluate(() => window.boxburst.frames());
      const left = Math.round(Number(seconds) * 60) - frames;
      if (left > 0) await step(tab, left);
    }
    if (!failure && c.options.includes('--dump-state')) out += await tab.page.evaluate(() => window.boxburst.dump());
    if (tab.errors.length) failure = failure || tab.errors.join('; ');
    return { out, failure, line: failure ? number : 0 };
  } finally {
    await tab.page.close();
  }
}

const results = [];
function report(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ` (${detail})` : ''}`);
}

async function replayTests(browser, base) {
  const { cases, records, listed } = webCases.readCases();
  if (!options.only) console.log(`replays: ${cases.length} cases (${records} recorded runs and ${listed} of tests/web/cases.txt, alike ones once)`);
  for (const c of cases) {
    if (options.only && options.only !== 'replayTests' && c.name !== options.only) continue;
    const name = `replay ${webCases.label(c)}`;
    const why = webCases.pageCannot(c);
    if (why) {
      console.log(`not played on the page: ${webCases.label(c)}: ${why}`);
      continue;
    }
    const native = await webCases.native(options.native, c);
    const browserRun = await playCase(browser, base, c);
    if (native.code !== 0) {
      // A script the game refuses half-way: the page refuses it at the same line, after the same output.
      const at = /script line (\d+)/.exec(native.err);
      const why = browserRun.failure.trim().replace(/^(boxburst: )?script line \d+: /, '');
      const ok = why !== '' && browserRun.out === native.out && at !== null && Number(at[1]) === browserRun.line &&
        native.err.includes(why);
      report(name, ok, ok ? `refused as natively at line ${browserRun.line}: ${browserRun.failure.trim()}`
        : `native exit ${native.code}: ${native.err.trim()}; page: ${browserRun.failure ? `line ${browserRun.line}: ${browserRun.failure}` : 'went through'}`);
      continue;
    }
    if (browserRun.failure) {
      report(name, false, `line ${browserRun.line}: ${browserRun.failure}`);
      continue;
    }
    const same = browserRun.out === native.out;
    let detail = `${native.out.length} bytes`;
    if (!same) {
      let i = 0;
      while (i < native.out.length && native.out[i] === browserRun.out[i]) i++;
      detail = `differs from byte ${i}: native ...${native.out.slice(Math.max(0, i - 40), i + 40)}... page ...${browserRun.out.slice(Math.max(0, i - 40), i + 40)}...`;
      fs.mkdirSync(path.join(web, 'artefacts'), { recursive: true });
      const file = c.name.replace(/[^A-Za-z0-9._-]/g, '_');
      fs.writeFileSync(path.join(web, 'artefacts', `${file}.native.txt`), native.out);
      fs.writeFileSync(path.join(web, 'artefacts', `${file}.page.txt`), browserRun.out);
    }
    report(name, same, detail);
  }
}

// From the home screen to a finger held on the aiming pad at (x, y), frame by frame.
async function aimFromHome(tab, touches, x, y) {
  if (await touches.tap('btn_playFirst')) throw new Error('no play button');
  await step(tab, 1);
  await tab.page.evaluate(() => window.boxburst.run('waitfor touch 10'));
  await touches.press(540, 1000, 0);
  await step(tab, 1);
  await touches.drag(x, y, 0);
  await step(tab, 1);
}

function state(dumpText) {
  const lines = dumpText.trim().split('\n');
  return JSON.parse(lines[lines.length - 1]);
}

async function dumpOf(tab) {
  return state(await tab.page.evaluate(() => window.boxburst.dump()));
}

async function waitForState(tab, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await dumpOf(tab);
    if (test(s)) return s;
    if (Date.now() > end) return null;
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The first volley finishes the tutorial, which is saved at once: after a reload the page reads it
// back from the browser's storage, and the items are the game's own.
async function saveTest(browser, base) {
  const url = `${base}/testpage/index.html?seed=3&store=local`;
  const tab = await openTab(browser, url);
  try {
    await tab.page.evaluate(() => localStorage.clear());
    await tab.page.reload({ waitUntil: 'load' });
    tab.cdp = await tab.page.target().createCDPSession();
    await ready(tab);
    const touches = new Touches(tab);
    await tab.page.evaluate(() => window.boxburst.run('wait 0.3'));
    await aimFromHome(tab, touches, 540, 1300);
    await touches.release(540, 1300, 0);
    await step(tab, 1);
    const before = await dumpOf(tab);
    const item = await tab.page.evaluate(() => JSON.parse(localStorage.getItem('boxburst.save') || '{}').isTutorialFinish);
    await tab.page.reload({ waitUntil: 'load' });
    tab.cdp = await tab.page.target().createCDPSession();
    await ready(tab);
    const after = await dumpOf(tab);
    const ok = before.GameManager.isTutorialFinish === true && item === 1 &&
      after.GameManager.isTutorialFinish === true && after.GameManager.i_coin === before.GameManager.i_coin;
    report('a save survives a reload', ok,
      `item ${JSON.stringify(item)}, tutorial before ${before.GameManager.isTutorialFinish}, after ${after.GameManager.isTutorialFinish}`);
  } finally {
    await tab.page.close();
  }
}

// The page on its own clock: a tap starts a run and a drag fires, with the frames the browser gives.
async function realTimeTest(browser, base) {
  const tab = await openTab(browser, `${base}/testpage/index.html?seed=5`);
  try {
    await ready(tab);
    await tab.page.evaluate(() => window.boxburst.resume());
    const touches = new Touches(tab);
    await waitForState(tab, (s) => s.buttons.some((b) => b.name === 'btn_playFirst' && b.visible), kWaitMs);
    const refused = await touches.tap('btn_playFirst');
    const aiming = refused ? null : await waitForState(tab, (s) => s.InGameManager.touchPanelActive, kWaitMs);
    let fired = null;
    if (aiming) {
      await touches.press(540, 1000, 0);
      await touches.drag(540, 1150, 0);
      await touches.drag(540, 1300, 0);
      await touches.release(540, 1300, 0);
      fired = await waitForState(tab, (s) => s.BallShootingManager.ballsInFlight > 0 || s.GameManager.isTutorialFinish, kWaitMs);
    }
    report('real-time loop: a tap starts a run, a drag fires', Boolean(fired),
      refused || (!aiming ? 'the run did not reach aiming' : !fired ? 'the drag fired nothing' : `frame ${fired.frame}`));
  } finally {
    await tab.page.close();
  }
}

// A hidden tab pauses the game behind its pause screen with the audio context suspended; shown
// again it stays paused until RESUME, which lets the game and its sound go on.
async function hiddenTabTest(browser, base) {
  const tab = await openTab(browser, `${base}/testpage/index.html?seed=5`);
  try {
    await ready(tab);
    const touches = new Touches(tab);
    await tab.page.evaluate(() => window.boxburst.run('wait 0.5'));
    await aimFromHome(tab, touches, 540, 1300);
    await touches.release(540, 1300, 0);
    await step(tab, 1);
    await tab.page.evaluate(() => window.boxburst.run('wait 0.5'));
    const audio = () => tab.page.evaluate(() => (window.boxburstAudio && window.boxburstAudio.ctx ? window.boxburstAudio.ctx.state : 'none'));
    const waitAudio = async (want) => {
      for (let i = 0; i < 50 && (await audio()) !== want; i++) await new Promise((r) => setTimeout(r, 100));
      return audio();
    };
    const before = await waitAudio('running');
    const show = (state) => tab.page.evaluate((s) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await show('hidden');
    const hidden = await dumpOf(tab);
    await step(tab, 120);
    const later = await dumpOf(tab);
    const suspended = await waitAudio('suspended');
    await show('visible');
    await step(tab, 20);
    const back = await dumpOf(tab);
    const stillSuspended = await audio();
    const refused = await touches.tap('btn_resume');
    await step(tab, 1);
    const resumed = await dumpOf(tab);
    const running = await waitAudio('running');
    const ok = before === 'running' && hidden.paused && later.frame === hidden.frame && later.time === hidden.time &&
      suspended === 'suspended' && back.paused && stillSuspended === 'suspended' && !refused && !resumed.paused &&
      running === 'running' && hidden.BallShootingManager.ballsInFlight > 0 && !tab.errors.length;
    report('a hidden tab pauses with its audio suspended, until RESUME', ok,
      `audio ${before} -> ${suspended} -> ${stillSuspended} -> ${running}; paused ${hidden.paused}, ${back.paused}, ` +
      `${resumed.paused}; frame ${hidden.frame} -> ${later.frame}${refused ? `; ${refused}` : ''}`);
  } finally {
    await tab.page.close();
  }
}

// The shipping page in real time keeps its progress in the browser's storage, in its one item.
async function shippingPageTest(browser, base) {
  // Where the play button is: the test page lays the screen out as the shipping page does.
  const probe = await openTab(browser, `${base}/testpage/index.html?seed=1`);
  await ready(probe);
  await probe.page.evaluate(() => window.boxburst.run('wait 0.5'));
  const play = await probe.page.evaluate(() => window.boxburst.button('btn_playFirst'));
  const from = await probe.page.evaluate(() => window.boxburst.toClient(540, 1000));
  const to = await probe.page.evaluate(() => window.boxburst.toClient(540, 1300));
  await probe.page.close();

  const tab = await openTab(browser, `${base}/page/index.html`);
  try {
    await tab.page.evaluate(() => localStorage.clear());
    await tab.page.reload({ waitUntil: 'load' });
    const cdp = await tab.page.target().createCDPSession();
    const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
    await sleep(1500);
    const centre = { x: play.x + play.width / 2, y: play.y + play.height / 2 };
    await touch('touchStart', centre);
    await touch('touchEnd');
    // The opening rows take about two seconds before aiming is on.
    const tutorial = () => tab.page.evaluate(() => JSON.parse(localStorage.getItem('boxburst.save') || '{}').isTutorialFinish);
    let saved = null;
    for (let attempt = 0; attempt < 10 && saved !== 1; attempt++) {
      await sleep(1000);
      await touch('touchStart', from);
      await sleep(50);
      await touch('touchMove', { x: from.x, y: (from.y + to.y) / 2 });
      await sleep(50);
      await touch('touchMove', to);
      await sleep(50);
      await touch('touchEnd');
      saved = await tutorial();
    }
    const names = await tab.page.evaluate(() => Object.keys(localStorage));
    await tab.page.reload({ waitUntil: 'load' });
    await sleep(500);
    const kept = await tutorial();
    const own = names.length === 1 && names[0] === 'boxburst.save';
    report('the shipping page keeps its progress in the browser', saved === 1 && kept === 1 && own && !tab.errors.length,
      `items ${names.join(', ') || 'none'}${tab.errors.length ? `; errors ${tab.errors.join('; ')}` : ''}`);
  } finally {
    await tab.page.close();
  }
}

// After one visit the shipping page plays without a network: its service worker has cached this
// build's files under this build's name, and answers the reload from there. The page comes from a
// server of its own, stopped before the reload (the browser's offline switch would not reach the
// worker's own requests).
async function offlineTest(browser) {
  const build = /const CACHE = '([^']+)'/.exec(fs.readFileSync(path.join(web, 'page', 'sw.js'), 'utf8'))[1];
  const server = await serve();
  const tab = await openTab(browser, `http://127.0.0.1:${server.address().port}/page/index.html`);
  try {
    const caches = await tab.page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      return caches.keys();
    });
    server.closeAllConnections();
    await new Promise((resolve) => server.close(resolve));
    await tab.page.reload({ waitUntil: 'load' });
    const drawn = await tab.page
      .waitForFunction(() => window.boxburstFirstFrame !== undefined, { timeout: kWaitMs })
      .then(() => true, () => false);
    const ours = caches.filter((n) => n.startsWith('boxburst-'));
    report('offline after the first visit', drawn && ours.length === 1 && ours[0] === build && !tab.errors.length,
      `caches ${ours.join(', ') || 'none'}, this build's ${build}${drawn ? '' : '; nothing drawn offline'}`);
  } finally {
    await tab.page.close();
    if (server.listening) server.close();
  }
}

// Pictures of the page for people to look at: home, aiming, a volley in flight.
async function screenshots(browser, base) {
  const dir = path.join(web, 'artefacts');
  fs.mkdirSync(dir, { recursive: true });
  const tab = await openTab(browser, `${base}/testpage/index.html?seed=3`);
  try {
    await ready(tab);
    const touches = new Touches(tab);
    await tab.page.evaluate(() => window.boxburst.run('wait 0.5'));
    await tab.page.screenshot({ path: path.join(dir, 'home.png') });
    await aimFromHome(tab, touches, 400, 1350);
    await tab.page.screenshot({ path: path.join(dir, 'aim.png') });
    await touches.release(400, 1350, 0);
    await step(tab, 1);
    await tab.page.evaluate(() => window.boxburst.run('wait 0.7'));
    await tab.page.screenshot({ path: path.join(dir, 'volley.png') });
    const sizes = ['home', 'aim', 'volley'].map((n) => fs.statSync(path.join(dir, `${n}.png`)).size);
    report('screenshots of home, aim and a volley', sizes.every((s) => s > 1000) && !tab.errors.length,
      `build-web/artefacts/: ${sizes.join(', ')} bytes`);
  } finally {
    await tab.page.close();
  }
}

async function main() {
  for (const dir of ['page', 'testpage']) {
    if (!fs.existsSync(path.join(web, dir, 'index.html'))) {
      console.error(`browser tests: build-web/${dir}/ is missing: run tools/web.sh build`);
      process.exit(2);
    }
  }
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    // As on a phone, a page makes no sound before a touch.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=document-user-activation-required'],
  });
  const tests = [replayTests, saveTest, realTimeTest, hiddenTabTest, shippingPageTest, offlineTest, screenshots];
  tests.push(...require('./pagetests').pageTests);
  tests.push(...require('./artkeep').artTests);
  tests.push(...require('./drawing').drawingTests);
  tests.push(require('./phone').phoneTest);
  try {
    for (const test of tests) {
      // --only names a case (its replay alone) or a test function.
      if (options.only && test.name !== options.only && (test !== replayTests || !webCases.readCases().cases.some((c) => c.name === options.only))) continue;
      try {
        await test(browser, base);
      } catch (e) {
        report(test.name, false, String(e && e.stack ? e.stack.split('\n').slice(0, 3).join(' ') : e));
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  const passed = results.filter((r) => r).length;
  console.log(`${passed} passed, ${results.length - passed} failed`);
  process.exit(passed === results.length && results.length > 0 ? 0 : 1);
}

// What the tests in other files of this folder share with these.
Object.assign(module.exports, { options, ready, report, kWaitMs, kViewport, openTab, Touches, step, dumpOf, aimFromHome, serve });

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
