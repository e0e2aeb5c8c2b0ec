// What the page draws, read back from its WebGL canvas in headless Chromium:
//
// - a context the browser takes away mid-volley and gives back (as a phone does with a tab in the
//   background or after a GPU reset): the frames in between run undrawn without an error, and the
//   first frame after it is drawn pixel for pixel as in a tab that never lost its context.
'use strict';

const run = require('./run');

// Steps one frame and reads the drawing buffer as that frame left it (in the same task, before the
// browser takes the buffer for the screen): a digest of its pixels and how many are not black.
async function drawnFrame(tab) {
  return tab.page.evaluate(() => {
    window.boxburst.step(1);
    const frame = window.boxburst.frames();
    const c = document.getElementById('game');
    const gl = c.getContext('webgl');
    const px = new Uint8Array(c.width * c.height * 4);
    gl.readPixels(0, 0, c.width, c.height, gl.RGBA, gl.UNSIGNED_BYTE, px);
    let digest = 2166136261, lit = 0;
    for (let i = 0; i < px.length; i += 4) {
      if (px[i] | px[i + 1] | px[i + 2]) lit++;
      for (let k = 0; k < 4; k++) digest = Math.imul(digest ^ px[i + k], 16777619);
    }
    return { frame, digest: (digest >>> 0).toString(16), lit, of: c.width * c.height };
  });
}

// From the home screen into a volley in flight, through the hooks (the frames are a replay's).
async function intoVolley(tab) {
  await run.ready(tab);
  await tab.page.evaluate(() => {
    const bb = window.boxburst;
    bb.run('wait 0.5');
    bb.run('click btn_playFirst');
    bb.run('waitfor touch 10');
    bb.pointer('down', 540, 1000, 0);
    bb.step(1);
    bb.pointer('move', 400, 1350, 0);
    bb.step(1);
    bb.pointer('up', 400, 1350, 0);
    bb.step(1);
    bb.run('wait 0.3');
  });
}

// The context lost (WEBGL_lose_context) for 30 frames of a volley, then given back: the game goes on
// undrawn meanwhile, and once back every picture is uploaded again and the frame is drawn as in a
// tab that kept its context all along (the same seed and frames).
async function contextLoss(browser, base) {
  const url = `${base}/testpage/index.html?seed=3`;
  // One tab at a time: a tab behind another is hidden, and a hidden page pauses its game.
  const kept = await run.openTab(browser, url);
  const seen = [];
  try {
    await intoVolley(kept);
    seen.push(await drawnFrame(kept));
    await kept.page.evaluate(() => window.boxburst.step(30));
    seen.push(await drawnFrame(kept));
    // The frame after: what the page keeps of the context between frames is the restored one's too.
    seen.push(await drawnFrame(kept));
    if (kept.errors.length) throw new Error(kept.errors.join('; '));
  } finally {
    await kept.page.close();
  }
  const lost = await run.openTab(browser, url);
  try {
    await intoVolley(lost);
    const before = await drawnFrame(lost);
    const gone = await lost.page.evaluate(async () => {
      const c = document.getElementById('game');
      window.loseContext = c.getContext('webgl').getExtension('WEBGL_lose_context');
      const event = new Promise((r) => c.addEventListener('webglcontextlost', r, { once: true }));
      window.loseContext.loseContext();
      await event;
      return c.getContext('webgl').isContextLost();
    });
    await lost.page.evaluate(() => window.boxburst.step(30));
    const back = await lost.page.evaluate(async () => {
      const c = document.getElementById('game');
      const event = new Promise((r) => c.addEventListener('webglcontextrestored', r, { once: true }));
      window.loseContext.restoreContext();
      await event;
      return !c.getContext('webgl').isContextLost();
    });
    const after = await drawnFrame(lost);
    const later = await drawnFrame(lost);
    const alike = (a, b) => a.frame === b.frame && a.digest === b.digest;
    const ok = alike(seen[0], before) && gone && back && alike(seen[1], after) && alike(seen[2], later) &&
      after.lit > after.of / 2 && !lost.errors.length;
    const show = (a, b) => `frame ${a.frame}: ${a.digest}, lost ${b.frame}: ${b.digest}`;
    run.report('a lost WebGL context given back draws the frame as a tab that kept it', ok,
      `${show(seen[0], before)}; lost ${gone}, back ${back}; ${show(seen[1], after)} (${after.lit} of ${after.of} pixels lit); ` +
      `${show(seen[2], later)}${lost.errors.length ? `; errors ${lost.errors.join('; ')}` : ''}`);
  } finally {
    await lost.page.close();
  }
}

module.exports = { drawingTests: [contextLoss], drawnFrame, intoVolley };
