// The run in progress in the page, in headless Chromium, on the test page with the browser's storage
// (index.html?store=local, the shipping page's store):
//
// - played on the page's own clock, a reload while the volley is in flight comes back behind the
//   pause screen to that very frame, the same balls where they were, and after RESUME it plays on
//   exactly as the page that was not reloaded does; the kept run is never set aside. A reload
//   while the pause screen shows comes back to it again. The same on a CPU slowed six times, where
//   a refresh runs several frames;
// - with the storage full the kept run cannot be written: the saved progress stays whole and the
//   home screen says it is not kept; once there is room the run is kept with it and comes back;
// - the ending's reward, and a restart from the pause screen, end the kept run: a reload opens
//   home.
//
// A game page keeps its run as it leaves: each test sets the storage up, and empties it at its end,
// on the test server's empty page (run.kBlank), never from a game page about to leave.
'use strict';

const run = require('./run');
const { fillStorage, emptyFiller } = require('./pagetests');

const kSave = 'boxburst.save';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's part of a dump: the sounds, haptics, log and analytics are the visit's own.
function gamePart(dump) {
  const part = { ...dump };
  for (const key of ['sounds', 'vibrations', 'log', 'analytics']) delete part[key];
  return JSON.stringify(part);
}

function setAside(dump) {
  return dump.log.some((line) => line.includes('could not be resumed'));
}

function shows(dump, name) {
  return dump.buttons.some((b) => b.name === name && b.visible);
}

async function waitForState(tab, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await run.dumpOf(tab);
    if (test(s)) return s;
    if (Date.now() > end) return null;
    await sleep(50);
  }
}

async function play(tab, lines) {
  for (const line of lines) {
    const r = await tab.page.evaluate((l) => window.boxburst.run(l), line);
    if (!r.ok) throw new Error(`${line}: ${r.err}`);
  }
}

// The tab hidden and shown again, as a switch to another app and back: the page goes to the
// background (the run is kept as it stands) and stays behind its pause screen.
async function visibility(tab, state) {
  await tab.page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

async function reload(tab) {
  await tab.page.reload({ waitUntil: 'load' });
  tab.cdp = await tab.page.target().createCDPSession();
  await run.ready(tab);
}

// A document of the test server's origin that runs no game: storage set there is not written over
// by a game page that is leaving, which keeps its run as it goes.
const blank = (base) => `${base}${run.kBlank}`;

// The test page on the browser's storage, starting from `save` (null: nothing saved) and, when
// `fill`, the storage filled to the last character.
async function openOnStorage(browser, base, seed, save, fill) {
  const tab = await run.openTab(browser, blank(base));
  try {
    await tab.page.evaluate((s) => {
      localStorage.clear();
      if (s) localStorage.setItem('boxburst.save', s);
    }, save ? JSON.stringify(save) : null);
    tab.filled = fill ? await tab.page.evaluate(fillStorage) : true;
    await tab.page.goto(`${base}/testpage/index.html?seed=${seed}&store=local`, { waitUntil: 'load' });
    tab.cdp = await tab.page.target().createCDPSession();
    await run.ready(tab);
    return tab;
  } catch (e) {
    await close(tab, base);
    throw e;
  }
}

// Leaves the storage empty for the tests after: the game page goes first.
async function close(tab, base) {
  await tab.page.goto(blank(base), { waitUntil: 'load' }).catch(() => {});
  await tab.page.evaluate(() => localStorage.clear()).catch(() => {});
  await tab.page.close();
}

const saved = (tab) => tab.page.evaluate((k) => localStorage.getItem(k), kSave);

// RESUME tapped, then B: the same frames for the page that was reloaded and the one that was not.
async function resumeAndPlayOn(tab) {
  const touches = new run.Touches(tab);
  const refused = await touches.tap('btn_resume');
  if (refused) throw new Error(refused);
  await run.step(tab, 1);
  await play(tab, ['wait 0.3', 'wait 1.5']);
  return run.dumpOf(tab);
}

// `slowdown`: the CPU slowed that many times (DevTools' throttling), so the page's refreshes come
// late and each runs several frames, of which only the last is drawn.
async function reloadMidVolleyAt(browser, base, slowdown) {
  const tab = await openOnStorage(browser, base, 5, { isTutorialFinish: 1 });
  const name = `a reload mid-volley in real time${slowdown > 1 ? ` on a CPU ${slowdown} times slower` : ''} comes back ` +
    'to the same volley, and plays on as without the reload';
  try {
    // A player's run, on the page's own frames.
    await tab.cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    const clock = () => tab.page.evaluate(() => ({ frames: window.boxburst.frames(), ms: performance.now() }));
    const start = await clock();
    await tab.page.evaluate(() => window.boxburst.resume());
    const touches = new run.Touches(tab);
    if (!(await waitForState(tab, (s) => shows(s, 'btn_playFirst'), run.kWaitMs))) throw new Error('no home screen');
    const refused = await touches.tap('btn_playFirst');
    if (refused) throw new Error(refused);
    if (!(await waitForState(tab, (s) => s.InGameManager.touchPanelActive, run.kWaitMs))) throw new Error('no aiming');
    await touches.press(540, 1000, 0);
    await touches.drag(520, 1150, 0);
    await touches.drag(480, 1300, 0);
    await touches.release(480, 1300, 0);
    if (!(await waitForState(tab, (s) => s.BallShootingManager.ballsInFlight > 0, run.kWaitMs))) throw new Error('no volley');
    // The page's clock stops between two of its frames, the volley out.
    await run.step(tab, 0);
    const end = await clock();
    await tab.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const rate = ((end.frames - start.frames) * 1000) / (end.ms - start.ms);
    const left = await run.dumpOf(tab);
    const hash = () => tab.page.evaluate(() => window.boxburst.stateHash());
    const leftHash = await hash();
    // What a reload keeps (the page is left as it stands), taken as the tab goes to the background.
    await visibility(tab, 'hidden');
    const kept = await saved(tab);
    await visibility(tab, 'visible');
    await run.step(tab, 20);
    // The page that was not reloaded plays on.
    const playedOn = await resumeAndPlayOn(tab);

    // The same balls where they were, as fast: the state's hash covers them.
    const sameVolley = (d, h) => h === leftHash && d.paused && d.frame === left.frame && shows(d, 'btn_resume') &&
      JSON.stringify(d.BallShootingManager) === JSON.stringify(left.BallShootingManager) &&
      JSON.stringify(d.BoxSpawnManager) === JSON.stringify(left.BoxSpawnManager) && !setAside(d) &&
      d.log.some((line) => line.startsWith('The run in progress is back'));
    // The reload, its new document finding the storage as it was kept at that moment.
    await tab.page.evaluateOnNewDocument((k, text) => {
      if (sessionStorage.getItem('keptRunPlanted')) return;
      sessionStorage.setItem('keptRunPlanted', '1');
      localStorage.setItem(k, text);
    }, kSave, kept);
    await reload(tab);
    const back = await run.dumpOf(tab);
    const backHash = await hash();
    if (!sameVolley(back, backHash)) {
      run.report(name, false,
        `left at frame ${left.frame}, back at ${back.frame}, paused ${back.paused}, hash ${backHash} of ${leftHash}` +
        `${setAside(back) ? `; set aside: ${back.log.join(' | ')}` : ''}`);
      return;
    }
    // And again, while the pause screen shows.
    await reload(tab);
    const again = await run.dumpOf(tab);
    const againHash = await hash();
    const resumed = await resumeAndPlayOn(tab);
    const store = JSON.parse(await saved(tab));
    const ok = sameVolley(back, backHash) && sameVolley(again, againHash) && gamePart(resumed) === gamePart(playedOn) &&
      !setAside(resumed) && !('keptRun.setAside' in store) && resumed.BallShootingManager !== null && !tab.errors.length;
    run.report(name, ok,
      `${rate.toFixed(0)} frames a second in real time; left at frame ${left.frame} with ${left.BallShootingManager.ballsInFlight} balls out; back at ${back.frame} ` +
      `(paused ${back.paused}, state hash ${backHash === leftHash ? 'the same' : `${backHash}, not ${leftHash}`}), ` +
      `again at ${again.frame} (paused ${again.paused}, hash ${againHash === leftHash ? 'the same' : againHash}); played on alike ${gamePart(resumed) === gamePart(playedOn)} ` +
      `at frame ${resumed.frame}${setAside(back) || setAside(resumed) ? '; SET ASIDE' : ''}` +
      `${tab.errors.length ? `; errors ${tab.errors.join('; ')}` : ''}`);
  } finally {
    await close(tab, base);
  }
}

async function reloadMidVolley(browser, base) {
  await reloadMidVolleyAt(browser, base, 1);
  await reloadMidVolleyAt(browser, base, 6);
}

const kFirstShot = ['wait 0.3', 'click btn_playFirst', 'waitfor touch 10', 'press 540 1000', 'drag 540 1300',
  'release 540 1300', 'wait 0.3'];

async function fullQuotaKeptRun(browser, base) {
  const progress = { i_coin: 1500, i_bestScore: 77, isTutorialFinish: 1 };
  const tab = await openOnStorage(browser, base, 3, progress, true);
  const filled = tab.filled;
  try {
    await play(tab, ['wait 1']);
    const notice = await tab.page.evaluate(() => window.boxburst.button('go_keepStatus'));
    await play(tab, kFirstShot);
    const flying = await run.dumpOf(tab);
    const whileFull = JSON.parse(await saved(tab));
    // Room again: the next write keeps the run with the progress (the tab going to the background).
    await tab.page.evaluate(emptyFiller);
    await visibility(tab, 'hidden');
    const withRoom = JSON.parse(await saved(tab));
    await reload(tab);
    const back = await run.dumpOf(tab);
    const ok = filled && notice && notice.visible && flying.BallShootingManager.ballsInFlight > 0 &&
      JSON.stringify(whileFull) === JSON.stringify(progress) && typeof withRoom.keptRun === 'string' &&
      withRoom.i_coin === 1500 && back.paused && back.frame === flying.frame &&
      JSON.stringify(back.BallShootingManager) === JSON.stringify(flying.BallShootingManager) &&
      back.GameManager.i_coin === flying.GameManager.i_coin && !setAside(back) && !tab.errors.length;
    run.report('with the storage full the kept run is not written, the progress stays whole, and with room it is kept', ok,
      `${filled ? '' : 'the storage could not be filled; '}notice ${notice ? notice.visible : 'missing'}; ` +
      `saved while full ${JSON.stringify(whileFull)}; with room ${withRoom.keptRun ? 'a kept run' : 'no kept run'}; ` +
      `back at frame ${back.frame} of ${flying.frame}, paused ${back.paused}, coins ${back.GameManager.i_coin} of ${flying.GameManager.i_coin}${setAside(back) ? ', SET ASIDE' : ''}${tab.errors.length ? `; errors ${tab.errors.join('; ')}` : ''}`);
  } finally {
    await close(tab, base);
  }
}

// From home to the game-over popup (seed 3, fresh progress): straight shots, the seventh turn's
// row ends the run.
function toGameOver() {
  const lines = ['wait 0.3', 'click btn_playFirst'];
  for (let turn = 0; turn < 7; turn++)
    lines.push('waitfor touch 10', 'press 540 1000', 'drag 540 1150', 'drag 540 1300', 'release 540 1300');
  lines.push('wait 6');
  return lines;
}

async function endOfTheKeptRun(browser, base) {
  const tab = await openOnStorage(browser, base, 3, null);
  try {
    await play(tab, toGameOver());
    const atGameOver = JSON.parse(await saved(tab));
    await play(tab, ['click btn_noThanks', 'wait 1']);
    const atEnding = JSON.parse(await saved(tab));
    await play(tab, ['click btn_getCoin', 'wait 1']);
    const paid = JSON.parse(await saved(tab));
    await reload(tab);
    // The test page runs no frame of its own: the home screen comes up in these.
    await play(tab, ['wait 1']);
    const afterReward = await run.dumpOf(tab);

    // A run kept, then restarted from the pause screen.
    await play(tab, kFirstShot.concat(['click btn_pause', 'wait 0.5', 'click btn_restart', 'wait 0.5',
      'click btn_restartYes', 'wait 1']));
    const restarted = await run.dumpOf(tab);
    await reload(tab);
    await play(tab, ['wait 1']);
    const afterRestart = await run.dumpOf(tab);
    const home = (d) => !d.paused && shows(d, 'btn_playFirst') && d.BoxSpawnManager.boxes.length === 0 && !setAside(d);
    const ok = typeof atGameOver.keptRun === 'string' && typeof atEnding.keptRun === 'string' && !('keptRun' in paid) &&
      paid.i_coin > (atEnding.i_coin || 0) && home(afterReward) && afterReward.GameManager.i_coin === paid.i_coin &&
      !restarted.paused && home(afterRestart) && !tab.errors.length;
    run.report('the ending\'s reward and a restart end the kept run: a reload opens home', ok,
      `kept at game over ${typeof atGameOver.keptRun === 'string'}, at the ending ${typeof atEnding.keptRun === 'string'}, ` +
      `after the reward ${'keptRun' in paid} (coins ${atEnding.i_coin} -> ${paid.i_coin}); reload after the reward home ${home(afterReward)}, ` +
      `after the restart home ${home(afterRestart)}${afterRestart.log.length ? ` (${afterRestart.log[afterRestart.log.length - 1]})` : ''}`);
  } finally {
    await close(tab, base);
  }
}

module.exports = { keptRunTests: [reloadMidVolley, fullQuotaKeptRun, endOfTheKeptRun] };
