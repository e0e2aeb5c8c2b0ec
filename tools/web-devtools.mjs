// What the page's benches share: headless Chromium with SwiftShader in a profile of its own, driven
// through the DevTools protocol on node's own WebSocket (no packages), and tabs in fresh browser
// contexts (an empty cache, no service worker) with a phone's portrait viewport.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The browser, with `send(method, params, sessionId)` and the events it sent so far in `events`.
export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'boxburst-bench-'));
  const chrome = spawn('/usr/bin/chromium', ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
    '--headless=new', '--remote-debugging-port=0', '--user-data-dir=' + profile, 'about:blank'], {stdio: 'ignore'});
  let port;
  for (let i = 0; i < 200 && !port; ++i) {
    await sleep(50);
    try {
      port = fs.readFileSync(path.join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0];
    } catch {}
  }
  const version = await (await fetch(`http://127.0.0.1:${port}/json/version`)).json();
  const ws = new WebSocket(version.webSocketDebuggerUrl);
  await new Promise((r) => (ws.onopen = r));
  let next = 0;
  const replies = new Map();
  const events = [];
  ws.onmessage = (m) => {
    const d = JSON.parse(m.data);
    if (replies.has(d.id)) replies.get(d.id)(d);
    else if (d.method) events.push(d);
  };
  const send = (method, params = {}, sessionId = undefined) => new Promise((r, reject) => {
    replies.set(++next, (d) => (d.error ? reject(new Error(method + ': ' + d.error.message)) : r(d.result)));
    ws.send(JSON.stringify({id: next, method, params, sessionId}));
  });
  const close = async () => {
    ws.close();
    chrome.kill();
    await sleep(200);
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {send, events, close};
}

// A tab at 540 x 960, device pixel ratio 1, in a fresh browser context, with `send`, `evaluate`
// (an expression's value, awaited) and `until` (waits for an expression to hold).
export async function freshTab(browser) {
  const {send} = browser;
  const {browserContextId} = await send('Target.createBrowserContext');
  const {targetId} = await send('Target.createTarget', {url: 'about:blank', browserContextId});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const tab = {browserContextId, sessionId, send: (m, p) => send(m, p, sessionId)};
  tab.evaluate = async (expression) => {
    const r = await tab.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.text);
    return r.result.value;
  };
  tab.until = async (expression, ms = 60000) => {
    for (let t = 0; t < ms; t += 25) {
      if (await tab.evaluate(expression).catch(() => false)) return;
      await sleep(25);
    }
    throw new Error('timed out: ' + expression);
  };
  tab.close = () => send('Target.disposeBrowserContext', {browserContextId});
  await tab.send('Emulation.setDeviceMetricsOverride', {width: 540, height: 960, deviceScaleFactor: 1, mobile: true});
  await tab.send('Network.enable');
  return tab;
}
