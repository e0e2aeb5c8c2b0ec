// The page's start as a phone meets it, in headless Chromium through the DevTools protocol (node's
// own WebSocket and http; no packages). It serves build-web/ itself, as a web server would: each
// file compressed with brotli (gzip when the browser does not take brotli), wasm as
// application/wasm, "Cache-Control: no-cache" with Last-Modified, so a browser may keep a file and
// ask whether it is still current. It counts the bytes it sends.
//
//   node --experimental-websocket tools/web-start-bench.mjs [runs] [folder]   (5 runs, build-web)
//
// Every run takes a fresh browser context (an empty cache and no service worker):
// - a first visit with the CPU slowed 6 times and Lighthouse's slow 4G (562.5 ms round trips,
//   1.47 Mbit/s down): navigation to the first frame drawn, and the bytes the server sent for
//   it, counted until the service worker has cached the page;
// - a repeat visit in that context, with the same throttling, once the first has kept its art;
// - a first visit in another fresh context without throttling.
// It prints each run, the medians, and the network's floor: two round trips (the page, then what
// it names) plus the page's bytes (its five files, as served) at the link's rate.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

import {freshTab as blankTab, launchChromium, median, sleep} from './web-devtools.mjs';

const runs = Number(process.argv[2] || 5);
const folder = path.resolve(process.argv[3] || 'build-web');
const latencyMs = 562.5;
const downBytesPerSecond = (1.6 * 1024 * 1024 * 0.9) / 8;
const upBytesPerSecond = (750 * 1024 * 0.9) / 8;

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.woff2': 'font/woff2', '.png': 'image/png', '.webmanifest': 'application/manifest+json'};
const compressed = new Map();
const body = (file, encoding) => {
  const key = file + ':' + encoding;
  if (!compressed.has(key)) {
    const raw = fs.readFileSync(file);
    compressed.set(key, encoding === 'br' ? zlib.brotliCompressSync(raw, {params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length}}) :
      encoding === 'gzip' ? zlib.gzipSync(raw, {level: 9}) : raw);
  }
  return compressed.get(key);
};
let sent = 0;
const log = [];
const server = http.createServer((req, res) => {
  let file = path.join(folder, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(folder)) file = folder;
  if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
  const count = () => {
    sent += res.getHeaderNames().reduce((n, h) => n + h.length + String(res.getHeader(h)).length + 4, 20);
  };
  if (!fs.existsSync(file)) {
    res.statusCode = 404;
    count();
    res.end();
    log.push('404 ' + req.url);
    return;
  }
  const modified = fs.statSync(file).mtime;
  modified.setMilliseconds(0);
  res.setHeader('Cache-Control', 'no-cache');
  res.setHeader('Last-Modified', modified.toUTCString());
  res.setHeader('Content-Type', types[path.extname(file)] || 'application/octet-stream');
  const since = req.headers['if-modified-since'];
  if (since && new Date(since) >= modified) {
    res.statusCode = 304;
    count();
    res.end();
    log.push('304 ' + req.url);
    return;
  }
  const accepts = req.headers['accept-encoding'] || '';
  const encoding = /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : '';
  const data = body(file, encoding);
  if (encoding) res.setHeader('Content-Encoding', encoding);
  res.setHeader('Content-Length', data.length);
  count();
  sent += data.length;
  res.end(data);
  log.push(`200 ${req.url} ${data.length}${encoding ? ' ' + encoding : ''}`);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}`;

const pageFiles = ['index.html', 'boxburst.js', 'boxburst.wasm', 'fonts/sans.woff2', 'fonts/sans-bold.woff2'];
const pageBytes = pageFiles.reduce((n, f) => n + body(path.join(folder, 'page', f), 'br').length, 0);
const floor = (2 * latencyMs) / 1000 + pageBytes / downBytesPerSecond;

const browser = await launchChromium();

// A tab in a fresh context (nothing cached, no service worker), throttled as a phone on slow 4G.
const freshTab = async (throttled) => {
  const tab = await blankTab(browser);
  if (throttled) {
    await tab.send('Emulation.setCPUThrottlingRate', {rate: 6});
    await tab.send('Network.emulateNetworkConditions', {offline: false, latency: latencyMs,
      downloadThroughput: downBytesPerSecond, uploadThroughput: upBytesPerSecond});
  }
  return tab;
};
const visit = async (tab) => {
  await tab.send('Page.navigate', {url: `${base}/page/`});
  await tab.until('window.boxburstFirstFrame !== undefined');
  return (await tab.evaluate('window.boxburstFirstFrame')) / 1000;
};

// Whether the page has kept its painted art in IndexedDB.
const keptArt = `new Promise((resolve) => {
  const r = indexedDB.open('boxburst-art');
  r.onsuccess = () => {
    if (!r.result.objectStoreNames.contains('art')) return resolve(false);
    const n = r.result.transaction('art').objectStore('art').count();
    n.onsuccess = () => { r.result.close(); resolve(n.result > 0); };
  };
  r.onerror = () => resolve(false);
})`;

const first = [], bytes = [], repeat = [], repeatBytes = [], plain = [];
try {
  for (let i = 0; i < runs; ++i) {
    const tab = await freshTab(true);
    const before = sent;
    log.length = 0;
    first.push(await visit(tab));
    // Counted until the service worker holds the page (where it runs: https or localhost).
    await tab.until('navigator.serviceWorker ? navigator.serviceWorker.ready.then((r) => !!r.active) : true');
    await sleep(1000);
    bytes.push(sent - before);
    const requests = log.join(', ');
    // A player comes back once the first visit has painted all its art and kept it.
    const art = await tab.until(keptArt, 30000).then(() => 'kept', () => 'not kept');
    const again = sent;
    repeat.push(await visit(tab));
    repeatBytes.push(sent - again);
    await tab.close();
    const quick = await freshTab(false);
    plain.push(await visit(quick));
    await quick.close();
    console.log(`run ${i + 1}: first visit ${first[i].toFixed(2)} s, ${bytes[i]} bytes; repeat ${repeat[i].toFixed(2)} s, ` +
      `${repeatBytes[i]} bytes (the art ${art}); unthrottled ${plain[i].toFixed(2)} s`);
    if (i === 0) console.log(`  first visit's requests: ${requests}`);
  }
  console.log(`the page: ${pageBytes} bytes as served (brotli); the network's floor ${floor.toFixed(2)} s ` +
    `(2 x ${latencyMs} ms + ${pageBytes} bytes at ${Math.round(downBytesPerSecond)} B/s)`);
  console.log(`medians of ${runs}: first visit ${median(first).toFixed(2)} s (${(median(first) / floor).toFixed(2)} x the floor), ` +
    `${median(bytes)} bytes (${(median(bytes) / pageBytes).toFixed(2)} x the page); repeat visit ` +
    `${median(repeat).toFixed(2)} s; unthrottled ${median(plain).toFixed(2)} s`);
} finally {
  await browser.close();
  server.close();
}
