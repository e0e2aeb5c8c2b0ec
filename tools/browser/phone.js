// A phone's visit to the shipping page, as near as this machine comes to one: a phone-sized tab
// (390 × 844 CSS pixels at device pixel ratio 3, touch, a mobile user agent) plays a whole run by
// real touches on the browser's own frames, from PLAY through the game-over popup and the ending
// screen back home; the sounds must really start through WebAudio, and never before the first
// touch; then the tab is closed and a new one finds the progress again.
//
// The shipping page has no test hooks. Where things are comes from the test page at the same
// viewport (it lays the screen out as the shipping page does, which is checked); what happens
// comes from what the page does outside itself: the sounds it starts (counted by a script put in
// before the page's own, each named by its length, which is its clip's) and the items it saves.
'use strict';

const fs = require('fs');
const path = require('path');
const run = require('./run');

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kUserAgent = 'BoxburstPhoneCheck/1.0 (Mobile; touch screen; portrait)';
// A whole run as played here takes 30 to 50 s (at 60 and at 15 frames a second); past this the
// page is stuck.
const kRunMs = 100000;
// The interstitial after the plain reward can be closed after this many seconds of its own.
const kInterstitialMs = 5500;
// Between two touch events: the browser hands a touchmove to the page on its next animation frame, and
// the game reads pointer events once a frame, so a volley's press, moves and release are kept
// frames apart even when a loaded machine draws slowly.
const kTouchGapMs = 90;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Put into every document of the phone's tab before its own scripts: when the first touch came,
// every audio context made, and every sound source started (its buffer's length, its context's state
// then and how loud it reaches the speakers).
function watchPage() {
  const heard = { firstTouch: null, contexts: [], starts: [], frames: 0 };
  window.__phoneAudio = heard;
  // The animation frames the page asked for: how fast it drew, for a slow machine's figures.
  const frame = window.requestAnimationFrame;
  window.requestAnimationFrame = function (callback) {
    heard.frames++;
    return frame.call(window, callback);
  };
  document.addEventListener('touchstart', () => {
    if (heard.firstTouch === null) heard.firstTouch = performance.now();
  }, { capture: true, passive: true });
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Real = window[name];
    if (!Real) continue;
    const Counted = function (...args) {
      const ctx = new Real(...args);
      heard.contexts.push({ at: performance.now(), ctx });
      return ctx;
    };
    Counted.prototype = Real.prototype;
    window[name] = Counted;
  }
  // What a started source is heard at: its buffer's loudest sample times the gains on its way to
  // the speakers, 0 when it does not get there.
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to, ...rest) {
    this.__phoneTo = to;
    return connect.call(this, to, ...rest);
  };
  const peaks = new WeakMap();
  const peakOf = (buffer) => {
    if (!peaks.has(buffer)) {
      let peak = 0;
      for (let c = 0; c < buffer.numberOfChannels; ++c) {
        for (const v of buffer.getChannelData(c)) peak = Math.max(peak, Math.abs(v));
      }
      peaks.set(buffer, peak);
    }
    return peaks.get(buffer);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    let level = this.buffer ? peakOf(this.buffer) : 0;
    let node = this;
    for (let hops = 0; node && node !== this.context.destination && hops < 8; ++hops) {
      node = node.__phoneTo;
      if (node instanceof GainNode) level *= node.gain.value;
    }
    heard.starts.push({
      at: performance.now(), length: this.buffer ? this.buffer.length : 0, state: this.context.state,
      level: node === this.context.destination ? level : 0,
    });
    return start.apply(this, args);
  };
}

// The game's clips by length in samples, from the native build's sound files (the page makes the
// same clips from the same recipes).
function clipNames(native) {
  const dir = path.join(path.dirname(native), 'resources', 'Sounds', 'SFX');
  const names = new Map();
  for (const file of fs.readdirSync(dir).filter((f) => f.endsWith('.wav'))) {
    const wav = fs.readFileSync(path.join(dir, file));
    const channels = wav.readUInt16LE(22);
    const bytes = wav.readUInt16LE(34) / 8;
    for (let at = 12; at + 8 <= wav.length; at += 8 + wav.readUInt32LE(at + 4)) {
      if (wav.toString('ascii', at, at + 4) === 'data') {
        names.set(wav.readUInt32LE(at + 4) / (channels * bytes), path.basename(file, '.wav'));
        break;
      }
    }
  }
  return names;
}

async function openPhoneTab(browser, url, viewport = kPhone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.setUserAgent(kUserAgent);
  await page.evaluateOnNewDocument(watchPage);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url, { waitUntil: 'load' });
  return { page, errors, cdp: await page.target().createCDPSession() };
}

// One finger on the glass, through the DevTools protocol (fractional client pixels).
function finger(tab) {
  const touch = (type, p) => tab.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
  return {
    async tap(p) {
      await touch('touchStart', p);
      await touch('touchEnd');
    },
    async swipe(from, to) {
      await touch('touchStart', from);
      await sleep(kTouchGapMs);
      await touch('touchMove', { x: from.x, y: (from.y + to.y) / 2 });
      await sleep(kTouchGapMs);
      await touch('touchMove', to);
      await sleep(kTouchGapMs);
      await touch('touchEnd');
    },
  };
}

const centre = (b) => ({ x: b.x + b.width / 2, y: b.y + b.height / 2 });

// Where things are at the phone's viewport, from the test page, and how its canvas is laid out.
async function layoutAtPhoneSize(browser, base) {
  const probe = await openPhoneTab(browser, `${base}/testpage/index.html?seed=1`);
  try {
    await run.ready(probe);
    await probe.page.evaluate(() => window.boxburst.run('wait 0.5'));
    return await probe.page.evaluate(() => {
      const b = window.boxburst;
      const names = ['btn_playFirst', 'btn_ballSelect0', 'btn_noThanks', 'btn_getCoin', 'btn_adClose'];
      const c = document.getElementById('game');
      const dump = JSON.parse(b.dump().trim().split('\n').pop());
      return {
        buttons: Object.fromEntries(names.map((n) => [n, b.button(n)])),
        from: b.toClient(540, 1000),
        // Pulled down to the side, the balls hit boxes whatever the rows; straight down, they keep
        // to the middle column and the run stays short (the other boxes come down unhindered).
        side: b.toClient(380, 1300),
        straight: b.toClient(540, 1300),
        canvas: { width: c.width, height: c.height, client: c.clientWidth + 'x' + c.clientHeight },
        fresh: dump.GameManager,
      };
    });
  } finally {
    await probe.page.close();
  }
}

// The page's saved progress: its one item's members, and whatever else the page left in the storage.
const saved = (tab) => tab.page.evaluate(() => {
  const others = Object.keys(localStorage).filter((k) => k !== 'boxburst.save').sort();
  return { ...JSON.parse(localStorage.getItem('boxburst.save') || '{}'), ...Object.fromEntries(others.map((k) => [k, localStorage.getItem(k)])) };
});
const heard = (tab) => tab.page.evaluate(() => {
  const h = window.__phoneAudio;
  return {
    firstTouch: h.firstTouch, starts: h.starts.slice(), states: h.contexts.map((c) => c.ctx.state),
    made: h.contexts.map((c) => c.at), frames: h.frames,
  };
});

async function waitFor(what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await what();
    if (test(v)) return v;
    if (Date.now() > end) return null;
    await sleep(100);
  }
}

// Taps at a spot until the page shows that the tap was taken: a button that is still growing in
// takes no tap. Waits for the page after each tap, so that a tap taken is not tapped again.
async function tapUntil(touch, spot, taken, ms) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    await sleep(400);
    await touch.tap(spot);
    if (await waitFor(taken, (v) => v !== undefined, 1500)) return true;
  }
  return false;
}

// Plays one whole run on the phone's tab from the home screen: PLAY, volleys until
// the game-over popup sounds, no thanks, the plain reward, the interstitial closed, and PLAY again
// to show the home screen is back. Throws with what it was waiting for when the page gets stuck.
async function playWholeRun(tab, layout, names) {
  const touch = finger(tab);
  const b = layout.buttons;
  const sounds = async () => (await heard(tab)).starts.map((s) => names.get(s.length) || `?${s.length}`);
  const count = async (name) => (await sounds()).filter((n) => n === name).length;
  const end = Date.now() + kRunMs;
  const left = () => end - Date.now();
  const steps = [];

  await touch.tap(centre(b.btn_playFirst));
  steps.push('PLAY');
  // A reward popup (after a special box) is answered with its first offer, tapped beside the
  // game-over popup's buttons: while no popup is open the spot is the field, where a tap aims nothing.
  const offer = { x: b.btn_ballSelect0.x + b.btn_ballSelect0.width / 4, y: centre(b.btn_ballSelect0).y };
  let volleys = 0;
  while ((await count('Dead')) === 0) {
    if (left() < 0) throw new Error(`no game over after ${volleys} volleys (sounds: ${(await sounds()).join(' ')})`);
    await touch.swipe(layout.from, (await count('hit')) === 0 ? layout.side : layout.straight);
    volleys++;
    await sleep(900);
    if ((await count('Dead')) > 0) break;
    await touch.tap(offer);
    await sleep(300);
  }
  steps.push(`${volleys} volleys`, 'game over');
  // The popup grows for 0.3 s; no thanks ends the run, and the ending saves the best score at once.
  if (!(await tapUntil(touch, centre(b.btn_noThanks), async () => (await saved(tab)).i_bestScore, left()))) {
    throw new Error('no thanks did not end the run: no best score saved');
  }
  steps.push('no thanks');
  if (!(await tapUntil(touch, centre(b.btn_getCoin), async () => (await saved(tab)).i_coin, left()))) {
    throw new Error('the ending screen paid no coins');
  }
  steps.push('reward');
  // The interstitial comes 0.5 s after the reward and covers the home screen until it is closed. Its
  // close button lies over the settings button: it is tapped again only while PLAY does not answer,
  // that is while the interstitial is still up.
  await sleep(kInterstitialMs + 500);
  const plays = await count('btn');
  let home = false;
  while (!home && left() > 0) {
    await touch.tap(centre(b.btn_adClose));
    await sleep(500);
    await touch.tap(centre(b.btn_playFirst));
    home = Boolean(await waitFor(() => count('btn'), (n) => n > plays, 1000));
  }
  if (!home) throw new Error('the home screen did not come back after the interstitial');
  steps.push('home', 'PLAY again');
  return steps;
}

// Every sound the game plays reaches WebAudio, once and in order: the test page plays a run to its
// ending on its own steps (as fast as it can, on a small screen to draw little), and the sounds its
// state dump lists are the sources started, from a first tap on.
async function everySoundStarts(browser, base, names) {
  const tab = await openPhoneTab(browser, `${base}/testpage/index.html?seed=3`, { width: 270, height: 480, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const began = Date.now();
  try {
    await run.ready(tab);
    const line = (l) => tab.page.evaluate((text) => window.boxburst.run(text), l);
    const state = async () => JSON.parse((await tab.page.evaluate(() => window.boxburst.dump())).trim().split('\n').pop());
    await line('wait 0.5');
    // A tap at the top of the letterbox, where there is nothing of the game's.
    await finger(tab).tap({ x: 135, y: 2 });
    const on = await waitFor(() => heard(tab), (h) => h.states[0] === 'running', run.kWaitMs);
    let failure = on ? '' : 'the sound did not come on after a tap';
    if (!failure) failure = (await line('click btn_playFirst')).err;
    for (let volley = 0; !failure && volley < 60; volley++) {
      if ((await line('waitfor touch 10')).ok) {
        // Straight up: with this seed the run hits and breaks boxes and is over in seven volleys.
        await line('press 540 1000\ndrag 540 1150\ndrag 540 1300\nrelease 540 1300');
      } else if ((await state()).InGameUIManager.isGameOver) {
        failure = (await line('wait 0.5\nclick btn_noThanks\nwait 1\nclick btn_getCoin\nwait 1')).err || 'over';
      } else {
        failure = (await line('click btn_ballSelect0')).err;
      }
    }
    const asked = (await state()).sounds;
    const started = (await heard(tab)).starts.map((x) => names.get(x.length) || `?${x.length}`);
    const ok = failure === 'over' && asked.includes('Ending') && JSON.stringify(started) === JSON.stringify(asked) && !tab.errors.length;
    let detail = `${asked.length} sounds asked, ${started.length} started, in ${((Date.now() - began) / 1000).toFixed(1)} s`;
    if (failure !== 'over') detail += `; the run did not reach its ending: ${failure || 'too many volleys'}`;
    if (JSON.stringify(started) !== JSON.stringify(asked)) {
      let i = 0;
      while (i < asked.length && asked[i] === started[i]) i++;
      detail += `; from the ${i + 1}th the game asked ${asked.slice(i, i + 4).join(' ')}, WebAudio started ${started.slice(i, i + 4).join(' ')}`;
    }
    run.report('phone: every sound of a run starts once in WebAudio, in order', ok, detail);
  } finally {
    await tab.page.close();
  }
}

async function phoneTest(browser, base) {
  const names = clipNames(run.options.native);
  await everySoundStarts(browser, base, names);
  const layout = await layoutAtPhoneSize(browser, base);
  let tab = await openPhoneTab(browser, `${base}/page/index.html`);
  try {
    await tab.page.evaluate(() => localStorage.clear());
    await tab.page.reload({ waitUntil: 'load' });
    tab.cdp = await tab.page.target().createCDPSession();
    await tab.page.waitForFunction(() => window.boxburstFirstFrame !== undefined, { timeout: run.kWaitMs });
    const shipping = await tab.page.evaluate(() => {
      const c = document.getElementById('game');
      return { width: c.width, height: c.height, client: c.clientWidth + 'x' + c.clientHeight };
    });
    const sameLayout = JSON.stringify(shipping) === JSON.stringify(layout.canvas) &&
      shipping.width === 2 * kPhone.width && shipping.height === 2 * kPhone.height;
    run.report('phone: the shipping page lays out as the test page, its buffer at 2x', sameLayout,
      `shipping ${JSON.stringify(shipping)}, test page ${JSON.stringify(layout.canvas)}`);
    if (!sameLayout) return;
    // The home screen fades in; nothing may sound before a touch.
    await sleep(800);
    const silent = await heard(tab);

    const started = Date.now();
    let steps;
    let failure = '';
    try {
      steps = await playWholeRun(tab, layout, names);
    } catch (e) {
      failure = e.message;
    }
    const seconds = (Date.now() - started) / 1000;
    const frames = (await heard(tab)).frames - silent.frames;
    const afterRun = await saved(tab);
    const best = afterRun.i_bestScore;
    const coins = afterRun.i_coin;
    // From fresh progress the run's score is the best, and the plain reward adds it to the coins.
    const runOk = !failure && best > 0 && coins === layout.fresh.i_coin + best &&
      afterRun.isTutorialFinish === 1 && Object.keys(afterRun).every((k) => !k.includes('.')) && !tab.errors.length;
    run.report('phone: a whole run by touch on the shipping page', runOk,
      `${failure || steps.join(', ')} in ${seconds.toFixed(1)} s at ${(frames / seconds).toFixed(0)} frames a second; saved ${JSON.stringify(afterRun)}` +
      (tab.errors.length ? `; errors ${tab.errors.join('; ')}` : ''));

    const sound = await heard(tab);
    const played = sound.starts.map((s) => names.get(s.length) || `?${s.length}`);
    const distinct = [...new Set(played)];
    const wanted = ['btn', 'hit', 'Dead', 'Ending', 'coincollect'];
    const soundOk = silent.starts.length === 0 && silent.states.every((s) => s !== 'running') &&
      sound.firstTouch !== null && sound.states.length === 1 && sound.states[0] === 'running' && sound.made[0] >= sound.firstTouch &&
      sound.starts.every((s) => s.state === 'running' && s.level > 0.01) && wanted.every((n) => distinct.includes(n)) &&
      played.every((n) => !n.startsWith('?'));
    run.report('phone: sound through WebAudio from the first touch on', soundOk,
      `before the first touch ${silent.starts.length} started, ${silent.states.length} contexts; after: contexts ` +
      `${JSON.stringify(sound.states)} made ${sound.made.map((t) => (t - sound.firstTouch).toFixed(0)).join(', ')} ms after it, ` +
      `${played.length} started: ${distinct.join(' ')}; quietest at ${Math.min(...sound.starts.map((s) => s.level)).toFixed(2)}`);

    // The tab is closed; a new one finds the progress: the items as they were, and the game reads them.
    await tab.page.close();
    tab = await openPhoneTab(browser, `${base}/page/index.html`);
    await tab.page.waitForFunction(() => window.boxburstFirstFrame !== undefined, { timeout: run.kWaitMs });
    const reopened = await saved(tab);
    const reader = await openPhoneTab(browser, `${base}/testpage/index.html?seed=2&store=local`);
    let read;
    try {
      await run.ready(reader);
      // A run started on the progress read back keeps its best score.
      await reader.page.evaluate(() => window.boxburst.run('wait 0.5'));
      const dump = () => reader.page.evaluate(() => JSON.parse(window.boxburst.dump().trim().split('\n').pop()).GameManager);
      const before = await dump();
      await reader.page.evaluate(() => window.boxburst.run('click btn_playFirst'));
      await reader.page.evaluate(() => window.boxburst.run('waitfor touch 10'));
      read = { before, after: await dump() };
    } finally {
      await reader.page.close();
    }
    // The reader's run in progress is kept beside the progress (keptRun); the progress itself is
    // what must be as it was.
    const { keptRun, ...afterAll } = await saved(tab);
    const keptOk = JSON.stringify(reopened) === JSON.stringify(afterRun) && JSON.stringify(afterAll) === JSON.stringify(afterRun) &&
      [read.before, read.after].every((g) => g.i_bestScore === best && g.i_coin === coins && g.isTutorialFinish === true) &&
      !tab.errors.length;
    run.report('phone: the progress is found again in a new tab', keptOk,
      `new tab ${JSON.stringify(reopened)}; the game read best ${read.before.i_bestScore}, coins ${read.before.i_coin}, ` +
      `tutorial ${read.before.isTutorialFinish}; after a new run's start best ${read.after.i_bestScore}, ` +
      `saved ${JSON.stringify(afterAll)}, a run kept: ${keptRun !== undefined}`);
  } finally {
    if (!tab.page.isClosed()) await tab.page.close();
  }
}

module.exports = { phoneTest };
