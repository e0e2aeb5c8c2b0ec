// What a player expects of the page beyond the game itself, in headless Chromium:
//
// - saved progress under a full quota: a purchase is whole on the next visit (both halves or
//   neither), and storage full at load still shows the saved progress and says on the home screen
//   that this visit's progress cannot be kept (the test page on the browser's storage, whose store
//   is the shipping page's, so the state can be read);
// - a touch the system cancels during a valid aim fires nothing, and the page's handlers put no
//   error in the console;
// - the shipping page's loading screen from the first paint, before the wasm arrives; a missing or
//   broken wasm gives the plain message, and Try again loads the game once the file is back;
// - every button at least 44 × 44 CSS pixels at 360 × 640;
// - a landscape tab shows the game and asks for the phone upright;
// - tools/web.sh serve answers with the build's compressed files and a static server's validators.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const run = require('./run');

const kLoadFailed = 'The game could not be loaded: check the connection and try again';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Fills the origin's storage until one more character does not fit: first in large items, then the
// last one grown to the longest value the browser takes.
function fillStorage() {
  let n = 0;
  for (let size = 1 << 20; size >= 1024; size >>= 1) {
    const chunk = 'x'.repeat(size);
    try {
      for (;;) localStorage.setItem(`filler${n++}`, chunk);
    } catch (e) { /* full at this size */ }
  }
  let lo = 0;
  let hi = 1 << 12;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    try {
      localStorage.setItem('fillerLast', 'x'.repeat(mid));
      lo = mid;
    } catch (e) {
      hi = mid - 1;
    }
  }
  localStorage.setItem('fillerLast', 'x'.repeat(lo));
  try {
    localStorage.setItem('fillerProbe', 'x');
    return false;
  } catch (e) {
    return true;
  }
}

function emptyFiller() {
  for (const k of Object.keys(localStorage)) if (k.startsWith('filler')) localStorage.removeItem(k);
}

async function testPageOnStorage(browser, base, save, full) {
  const tab = await run.openTab(browser, `${base}/testpage/index.html?seed=3&store=local`);
  await tab.page.evaluate(() => localStorage.clear());
  await tab.page.evaluate((s) => localStorage.setItem('boxburst.save', s), JSON.stringify(save));
  const filled = full ? await tab.page.evaluate(fillStorage) : true;
  await tab.page.reload({ waitUntil: 'load' });
  tab.cdp = await tab.page.target().createCDPSession();
  await run.ready(tab);
  await tab.page.evaluate(() => window.boxburst.run('wait 1'));
  return { tab, filled };
}

// A purchase takes coins and adds a ball. With the quota full to the last character the larger
// save cannot be written: the next visit must find both halves or neither, never the coins spent
// and the ball missing.
async function purchaseUnderFullQuota(browser, base) {
  const save = { i_coin: 1500, i_normalBallCount: 9, isTutorialFinish: 1 };
  const { tab, filled } = await testPageOnStorage(browser, base, save, true);
  try {
    const before = await run.dumpOf(tab);
    const touches = new run.Touches(tab);
    const refused = await touches.tap('btn_upgrade0');
    await run.step(tab, 2);
    const bought = await run.dumpOf(tab);
    const notice = await tab.page.evaluate(() => window.boxburst.button('go_keepStatus'));
    await tab.page.evaluate(emptyFiller);
    await tab.page.reload({ waitUntil: 'load' });
    await run.ready(tab);
    const next = JSON.parse(await tab.page.evaluate(() => localStorage.getItem('boxburst.save')));
    const again = await run.dumpOf(tab);
    const whole = (next.i_coin === before.GameManager.i_coin && next.i_normalBallCount === 9) ||
      (next.i_coin === bought.GameManager.i_coin && next.i_normalBallCount === 10);
    const ok = filled && !refused && bought.GameManager.i_coin < before.GameManager.i_coin && whole &&
      again.GameManager.i_coin === next.i_coin && notice && notice.visible && !tab.errors.length;
    run.report('a purchase with the quota full is whole on the next visit', ok,
      `${refused || ''}coins ${before.GameManager.i_coin} -> ${bought.GameManager.i_coin} in play; next visit ${JSON.stringify(next)}` +
      `${filled ? '' : '; the storage could not be filled'}${notice && notice.visible ? '' : '; no notice on the home screen'}`);
  } finally {
    await tab.page.evaluate(() => localStorage.clear()).catch(() => {});
    await tab.page.close();
  }
}

async function fullAtLoad(browser, base) {
  const save = { i_coin: 1234, i_bestScore: 77, isTutorialFinish: 1 };
  const { tab, filled } = await testPageOnStorage(browser, base, save, true);
  try {
    const s = await run.dumpOf(tab);
    const notice = await tab.page.evaluate(() => window.boxburst.button('go_keepStatus'));
    const ok = filled && s.GameManager.i_coin === 1234 && s.GameManager.i_bestScore === 77 && notice && notice.visible;
    run.report('with storage full at load the saved progress shows, and the home screen says it cannot be kept', ok,
      `coins ${s.GameManager.i_coin}, best ${s.GameManager.i_bestScore}, notice ${notice ? notice.visible : 'missing'}`);
  } finally {
    await tab.page.evaluate(() => localStorage.clear()).catch(() => {});
    await tab.page.close();
  }
}

// The system takes the finger of a valid aim away (an edge gesture): no volley, aiming still on,
// and the next drag fires as ever. Nothing the handlers do may put an error in the console.
async function touchCancel(browser, base) {
  const tab = await run.openTab(browser, `${base}/testpage/index.html?seed=5`);
  const consoleErrors = [];
  // The test server has no favicon.ico, which the browser asks for on its own.
  tab.page.on('console', (m) => {
    const t = m.text();
    if ((m.type() === 'error' && !t.startsWith('Failed to load resource')) || /cancelable=false/.test(t)) consoleErrors.push(t);
  });
  try {
    await run.ready(tab);
    await tab.page.evaluate(() => window.boxburst.run('wait 0.5'));
    const touches = new run.Touches(tab);
    await run.aimFromHome(tab, touches, 540, 1300);
    const aiming = await run.dumpOf(tab);
    touches.active.delete(0);
    await touches.send('touchCancel', 1);
    await run.step(tab, 1);
    await tab.page.evaluate(() => window.boxburst.run('wait 0.5'));
    const after = await run.dumpOf(tab);
    await touches.press(540, 1000, 0);
    await run.step(tab, 1);
    await touches.drag(540, 1300, 0);
    await run.step(tab, 1);
    await touches.release(540, 1300, 0);
    await run.step(tab, 1);
    const fired = await run.dumpOf(tab);
    const ok = aiming.InGameManager.touchPanelActive && after.BallShootingManager.ballsInFlight === 0 &&
      !after.GameManager.isTutorialFinish && after.InGameManager.touchPanelActive &&
      (fired.BallShootingManager.ballsInFlight > 0 || fired.GameManager.isTutorialFinish) &&
      !consoleErrors.length && !tab.errors.length;
    run.report('a touchcancel during a valid aim fires nothing', ok,
      `balls out after the cancel ${after.BallShootingManager.ballsInFlight}, aiming ${after.InGameManager.touchPanelActive}; ` +
      `the next drag ${fired.BallShootingManager.ballsInFlight > 0 || fired.GameManager.isTutorialFinish ? 'fired' : 'did not fire'}` +
      `${consoleErrors.length ? `; console errors: ${consoleErrors.join('; ')}` : ''}`);
  } finally {
    await tab.page.close();
  }
}

// A tab of its own context, so that no service worker of another test answers for the network.
async function freshTab(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(run.kViewport);
  await page.setBypassServiceWorker(true);
  return { context, page };
}

// The wasm held back: the loading screen is there, with the name and the bar, before it arrives;
// once it has, the first frame takes its place.
async function loadingScreen(browser, base) {
  const { context, page } = await freshTab(browser);
  try {
    await page.setRequestInterception(true);
    let held = null;
    page.on('request', (r) => {
      if (r.url().endsWith('/boxburst.wasm') && !held) held = r;
      else r.continue();
    });
    await page.goto(`${base}/page/index.html`, { waitUntil: 'load' });
    const waited = await page.waitForFunction(() => document.fonts.status === 'loaded', { timeout: run.kWaitMs }).then(() => true, () => false);
    for (let i = 0; i < 100 && !held; i++) await sleep(50);
    const shown = await page.evaluate(() => {
      const l = document.getElementById('loading');
      const r = l ? l.getBoundingClientRect() : null;
      return l && {
        title: l.querySelector('h1').textContent,
        bar: document.getElementById('bar').getAttribute('role'),
        covers: r.width === innerWidth && r.height === innerHeight && getComputedStyle(l).display !== 'none',
        drawn: window.boxburstFirstFrame !== undefined,
      };
    });
    if (held) held.continue();
    const drawn = await page.waitForFunction(() => window.boxburstFirstFrame !== undefined, { timeout: run.kWaitMs })
      .then(() => true, () => false);
    const gone = await page.evaluate(() => document.getElementById('loading') === null);
    const ok = waited && Boolean(held) && shown && shown.title === 'BOXBURST' && shown.bar === 'progressbar' && shown.covers &&
      !shown.drawn && drawn && gone;
    run.report('the loading screen shows before the wasm arrives and goes with the first frame', ok,
      `${JSON.stringify(shown)}, wasm ${held ? 'held' : 'never asked for'}, first frame ${drawn}, screen gone ${gone}`);
  } finally {
    await context.close();
  }
}

// A missing and a broken wasm: the plain message with the technical text under Details, and Try
// again loads the game once the file is back.
async function failedLoad(browser, base) {
  for (const [what, answer] of [['missing', { status: 404, body: 'not found' }],
    ['broken', { status: 200, contentType: 'application/wasm', body: Buffer.from('\0asm\x01\0\0\0\x0a\x05garbage') }]]) {
    const { context, page } = await freshTab(browser);
    try {
      await page.setRequestInterception(true);
      let broken = true;
      page.on('request', (r) => {
        if (broken && r.url().endsWith('/boxburst.wasm')) r.respond(answer);
        else r.continue();
      });
      await page.goto(`${base}/page/index.html`, { waitUntil: 'load' });
      await page.waitForFunction(() => !document.getElementById('failed').hidden, { timeout: run.kWaitMs }).catch(() => {});
      const said = await page.evaluate(() => ({
        message: document.getElementById('message').textContent,
        details: document.getElementById('details').textContent,
        detailsOpen: document.querySelector('#failed details').open,
        retry: document.getElementById('retry').textContent,
      }));
      broken = false;
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#retry')]);
      const drawn = await page.waitForFunction(() => window.boxburstFirstFrame !== undefined, { timeout: run.kWaitMs })
        .then(() => true, () => false);
      const ok = said.message === kLoadFailed && said.details !== '' && !said.detailsOpen && said.retry === 'Try again' && drawn;
      run.report(`a ${what} wasm says so plainly and Try again loads the game once it is back`, ok,
        `"${said.message}", details "${said.details}", then ${drawn ? 'the game drew' : 'nothing drawn'}`);
    } finally {
      await context.close();
    }
  }
}

// Every button the screens show at 360 × 640, where a canvas unit is a third of a CSS pixel: home,
// settings, play with a volley out (fast forward), and the ending.
async function buttonSizes(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await page.goto(`${base}/testpage/index.html?seed=3`, { waitUntil: 'load' });
  const tab = { page, cdp: await page.target().createCDPSession(), errors: [] };
  try {
    await run.ready(tab);
    const seen = new Map();
    const look = async () => {
      const names = (await run.dumpOf(tab)).buttons.filter((b) => b.visible).map((b) => b.name);
      for (const n of names) {
        const r = await page.evaluate((name) => window.boxburst.button(name), n);
        if (r && r.visible && !seen.has(n)) seen.set(n, r);
      }
    };
    const play = async (line) => {
      const r = await page.evaluate((l) => window.boxburst.run(l), line);
      if (!r.ok) throw new Error(`${line}: ${r.err}`);
    };
    await play('wait 1.5');
    await look();
    await play('click btn_setting');
    await play('wait 1');
    await look();
    await play('click btn_settingClose');
    await play('wait 1');
    await play('click btn_playFirst');
    await play('waitfor touch 10');
    await look();
    await play('press 540 1000');
    await play('drag 540 1300');
    await play('release 540 1300');
    for (let i = 0; i < 10 && !seen.has('btn_fastForward'); i++) {
      await play('wait 0.2');
      await look();
    }
    const small = [...seen.entries()].filter(([, r]) => r.width < 44 || r.height < 44)
      .map(([n, r]) => `${n} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`);
    const want = ['btn_playFirst', 'btn_setting', 'btn_settingClose', 'btn_sound', 'btn_return', 'btn_fastForward'];
    const missing = want.filter((n) => !seen.has(n));
    run.report('every button at least 44 x 44 CSS px at 360 x 640', small.length === 0 && missing.length === 0,
      `${seen.size} buttons seen${small.length ? `; too small: ${small.join(', ')}` : ''}${missing.length ? `; never seen: ${missing.join(', ')}` : ''}`);
  } finally {
    await page.close();
  }
}

// A phone held sideways: the game is drawn, and the hint beside it asks for the phone upright.
async function landscape(browser, base) {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  try {
    await page.goto(`${base}/page/index.html`, { waitUntil: 'load' });
    const drawn = await page.waitForFunction(() => window.boxburstFirstFrame !== undefined, { timeout: run.kWaitMs })
      .then(() => true, () => false);
    const hint = await page.evaluate(() => {
      const t = document.getElementById('turn');
      const r = t.getBoundingClientRect();
      const c = document.getElementById('game').getBoundingClientRect();
      return { text: t.textContent, shown: getComputedStyle(t).display !== 'none' && r.width > 0, width: r.width, canvas: c.width };
    });
    run.report('a landscape tab shows the game and a "turn your phone" hint', drawn && hint.shown && /turn your phone/i.test(hint.text),
      `first frame ${drawn}, hint ${hint.shown ? `${hint.width.toFixed(0)} px wide` : 'not shown'}`);
  } finally {
    await page.close();
  }
}

// tools/web.sh serve: the build's compressed files by the encodings a browser takes, validators
// that give 304, the types; then the page played from it, its log lines at console info level.
async function served(browser) {
  const root = path.resolve(__dirname, '..', '..');
  const port = 20000 + Math.floor(Math.random() * 20000);
  const server = spawn('python3', [path.join(root, 'tools', 'web-serve.py'), path.join(root, 'build-web', 'page'), String(port)],
    { stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  const get = (file, headers) => new Promise((resolve, reject) => {
    http.get(`${base}/${file}`, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
  try {
    // Python's start takes seconds on a busy machine: wait up to 30 s for the first answer.
    let up = null;
    for (let i = 0; i < 300 && !up; i++) {
      up = await get('', {}).catch(() => null);
      if (!up) await sleep(100);
    }
    const page = path.join(root, 'build-web', 'page');
    const br = await get('boxburst.wasm', { 'Accept-Encoding': 'gzip, deflate, br' });
    const gz = await get('boxburst.wasm', { 'Accept-Encoding': 'gzip;q=1, br;q=0' });
    const plain = await get('boxburst.wasm', {});
    const again = await get('boxburst.wasm', { 'Accept-Encoding': 'br', 'If-None-Match': br.headers.etag });
    const named = await get('boxburst.wasm.br', {});
    const checks = {
      brotli: br.headers['content-encoding'] === 'br' && br.body.equals(fs.readFileSync(path.join(page, 'boxburst.wasm.br'))),
      gzip: gz.headers['content-encoding'] === 'gzip' && gz.body.equals(fs.readFileSync(path.join(page, 'boxburst.wasm.gz'))),
      plain: plain.headers['content-encoding'] === undefined && plain.body.equals(fs.readFileSync(path.join(page, 'boxburst.wasm'))),
      type: br.headers['content-type'] === 'application/wasm' && br.headers.vary === 'Accept-Encoding',
      validators: Boolean(br.headers.etag && br.headers['last-modified']) && br.headers.etag !== plain.headers.etag &&
        br.headers['cache-control'] === 'no-cache',
      notModified: again.status === 304 && again.body.length === 0,
      compressedNotByName: named.status === 404,
    };
    const tab = await browser.newPage();
    const info = [];
    tab.on('console', (m) => { if (/^\[/.test(m.text())) info.push(m.type()); });
    await tab.goto(`${base}/`, { waitUntil: 'load' });
    const drawn = await tab.waitForFunction(() => window.boxburstFirstFrame !== undefined, { timeout: run.kWaitMs })
      .then(() => true, () => false);
    await tab.close();
    checks.played = drawn;
    checks.logAtInfo = info.length > 0 && info.every((t) => t === 'info');
    const failed = Object.keys(checks).filter((k) => !checks[k]);
    run.report('tools/web.sh serve sends the precompressed files with their encoding and validators', failed.length === 0,
      failed.length ? `failed: ${failed.join(', ')}` : `${br.body.length} bytes brotli, ${gz.body.length} gzip, ${plain.body.length} plain; ${info.length} log lines at info`);
  } finally {
    server.kill();
  }
}

module.exports = { pageTests: [purchaseUnderFullQuota, fullAtLoad, touchCancel, loadingScreen, failedLoad, buttonSizes, landscape, served] };
