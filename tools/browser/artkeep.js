// The painted art kept for the next visit (IndexedDB, named by the build and the drawing buffer's
// size), on the test page, each visit in a browser context of its own unless it is a return:
//
// - the next visit (a reload) takes every picture and paints none; a new build (the page's build
//   name changed on its way to the browser) paints afresh and its write deletes the old build's
//   entry;
// - a store that fails falls back to painting, with the first frame drawn and no error on the page:
//   no IndexedDB at all (a private window), a database that will not open, a damaged entry (its
//   painting is kept over it and taken the next time), a write the quota refuses (painted again
//   the next time).
'use strict';

const run = require('./run');

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The names of the kept entries, read from the page's own origin.
function keptNames() {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open('boxburst-art');
    } catch (e) {
      return resolve([]);
    }
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('art')) return resolve([]);
      const keys = db.transaction('art').objectStore('art').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map(String));
      keys.onerror = () => resolve([]);
    };
    request.onerror = () => resolve([]);
  });
}

// A tab on the test page in `context`; `before` runs in the page before its own scripts.
async function visit(context, base, before, rewrite) {
  const page = await context.newPage();
  await page.setViewport(run.kViewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  if (before) await page.evaluateOnNewDocument(before);
  if (rewrite) {
    await page.setRequestInterception(true);
    page.on('request', async (request) => {
      if (!/\/testpage\/(index\.html)?(\?|$)/.test(request.url())) return request.continue();
      const response = await fetch(request.url());
      request.respond({ status: 200, contentType: 'text/html', body: rewrite(await response.text()) });
    });
  }
  await page.goto(`${base}/testpage/index.html?seed=4`, { waitUntil: 'load' });
  const tab = { page, errors };
  await run.ready(tab);
  // Where the store answers at all, its read is given the time it takes, so that the counts say
  // what the first frame did with it.
  await page.waitForFunction(() => Object.values(window.boxburstArt.reads).every((r) => r.done) ||
    window.boxburstArt.off !== '', { timeout: 2000 }).catch(() => {});
  await page.evaluate(() => window.boxburst.step(1));
  tab.first = await page.evaluate(() => window.boxburst.art());
  tab.drawn = await page.evaluate(() => window.boxburstFirstFrame !== undefined);
  // The rest of the art, painted between frames, then written.
  for (let i = 0; i < 400 && (await page.evaluate(() => window.boxburst.art().painting)); ++i) {
    await page.evaluate(() => window.boxburst.step(1));
  }
  tab.art = await page.evaluate(() => window.boxburst.art());
  await sleep(300);
  tab.kept = await page.evaluate(keptNames);
  tab.build = await page.evaluate(() => window.boxburstArt.build);
  tab.log = (await page.evaluate(() => window.boxburst.dump())).split('\n').filter((l) => /art cache/.test(l));
  await page.close();
  return tab;
}

const counts = (t) => `first frame painted ${t.first.painted}, took ${t.first.taken}; in all painted ${t.art.painted}, ` +
  `took ${t.art.taken}, ${t.art.sized} at sizes of their own; kept ${t.kept.join(', ') || 'nothing'}${t.errors.length ? `; errors ${t.errors.join('; ')}` : ''}`;
const paintedAll = (t) => t.drawn && !t.art.painting && t.art.painted > 1 && t.art.taken === 0 && !t.errors.length;

async function artKeptForTheNextVisit(browser, base) {
  const context = await browser.createBrowserContext();
  try {
    const first = await visit(context, base);
    const ours = `${first.build} ${run.kViewport.width}x${run.kViewport.height}`;
    const again = await visit(context, base);
    run.report('the art painted on a first visit is taken on the next, which paints none',
      paintedAll(first) && first.kept.length === 1 && first.kept[0] === ours && again.drawn &&
      again.first.painted === 0 && again.art.painted === 0 && again.art.taken === first.art.painted &&
      !again.errors.length, `first: ${counts(first)}; next: ${counts(again)}`);

    const newBuild = await visit(context, base, null, (html) => html.replace(first.build, '0123456789abcdef'));
    run.report('a new build paints its art afresh and its write deletes the old build\'s',
      paintedAll(newBuild) && newBuild.first.painted >= 1 && newBuild.build === '0123456789abcdef' &&
      newBuild.kept.length === 1 && newBuild.kept[0] === `0123456789abcdef ${run.kViewport.width}x${run.kViewport.height}`,
      counts(newBuild));
  } finally {
    await context.close();
  }
}

// Stores that fail in each of the ways a browser's can; every visit paints, draws its first frame
// and shows no error.
async function brokenArtStoreFallsBackToPainting(browser, base) {
  const cases = [
    {
      what: 'no IndexedDB (a private window)',
      before: () => Object.defineProperty(window, 'indexedDB', {
        get() { throw new DOMException('IndexedDB is off', 'SecurityError'); },
      }),
      next: (t) => t.kept.length === 0,
    },
    {
      what: 'a database that will not open (a later version on disk)',
      prepare: () => new Promise((resolve) => {
        const r = indexedDB.open('boxburst-art', 7);
        r.onsuccess = () => { r.result.close(); resolve(); };
      }),
      next: (t) => t.kept.length === 0,
    },
    {
      what: 'a damaged entry',
      damage: () => new Promise((resolve) => {
        const r = indexedDB.open('boxburst-art');
        r.onsuccess = () => {
          const art = r.result.transaction('art', 'readwrite').objectStore('art');
          const all = art.openCursor();
          all.onsuccess = () => {
            const entry = all.result.value;
            const words = new Uint32Array(entry.pixels);
            words[words.length >> 1] ^= 0x01010101;
            all.result.update(entry).onsuccess = () => resolve();
          };
        };
      }),
      next: (t) => t.kept.length === 1 && t.log.length === 1 && /damaged \(the checksum/.test(t.log[0]),
      thenTaken: true,
    },
    {
      what: 'a write the quota refuses',
      before: () => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (value, key) {
          if (this.name === 'art') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return put.call(this, value, key);
        };
      },
      next: (t) => t.kept.length === 0,
      repeatBroken: true,
    },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext();
    try {
      if (c.prepare || c.damage) {
        // A visit that keeps the art first (the damage is done to its entry) or the database prepared.
        // Done from the game's page, whose own connection gives way to a newer version.
        const origin = async (work) => {
          const page = await context.newPage();
          await page.goto(`${base}/testpage/index.html?seed=4`, { waitUntil: 'load' });
          await page.evaluate(work);
          await page.close();
        };
        if (c.prepare) await origin(c.prepare);
        if (c.damage) {
          await visit(context, base);
          await origin(c.damage);
        }
      }
      const broken = await visit(context, base, c.before);
      let detail = counts(broken);
      let ok = paintedAll(broken) && broken.first.painted >= 1 && c.next(broken);
      // A second visit on the same store: painted again where nothing could be kept, taken where
      // the painting was kept over the damage.
      const second = await visit(context, base, c.repeatBroken ? c.before : null);
      detail += `; the visit after: ${counts(second)}`;
      ok = ok && (c.thenTaken ? second.art.painted === 0 && second.art.taken > 0 && !second.errors.length
        : paintedAll(second));
      run.report(`a broken art store falls back to painting: ${c.what}`, ok, detail);
    } finally {
      await context.close();
    }
  }
}

module.exports = { artTests: [artKeptForTheNextVisit, brokenArtStoreFallsBackToPainting] };
