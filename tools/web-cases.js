// The headless cases the web build plays as the native game does: the records the command-line tests
// leave when BOXBURST_CASE_DIR is set (tests/support/CaseRecorder.h, one JSON file per run) and the
// hand-kept tests/web/cases.txt (runs no test makes: the README's, --seconds, the autoplay). Identical
// cases (same options, script, settings and prepared data folder) are played once.
//
// Used by tools/browser/run.js (the test page with real touches) and, as a command, by
// tools/web-compare.sh:
//
//   node tools/web-cases.js compare NATIVE RUNNER   every case in the native game and the node
//                                                   runner, output and exit code compared byte for
//                                                   byte, then a long recorded autoplay
//
// A case a target cannot play is reported by name with the reason, never counted as passed.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..');

function caseDir() {
  return process.env.BOXBURST_CASE_DIR || path.join(root, 'build', 'cases');
}

function recordFiles(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir).filter((f) => f.endsWith('.json')).sort().map((f) => path.join(dir, f));
}

// tests/web/cases.txt: name|options|script (its lines separated by \n). Each ends with a dump and
// starts from an empty data folder.
function handKept() {
  const cases = [];
  for (const line of fs.readFileSync(path.join(root, 'tests', 'web', 'cases.txt'), 'utf8').split('\n')) {
    if (!line || line.startsWith('#')) continue;
    const [name, opts, script] = line.split('|');
    const options = opts.trim().split(/\s+/).filter((w) => w);
    if (!options.includes('--dump-state')) options.push('--dump-state');
    cases.push({ name, options, script: script ? script.replace(/\\n/g, '\n') + '\n' : null, settings: null,
                 files: [], dataFolder: 'none' });
  }
  return cases;
}

// Every case once, the recorded ones first (in the order of their names), then the hand-kept ones.
function readCases(dir = caseDir()) {
  const all = [];
  for (const file of recordFiles(dir)) {
    const r = JSON.parse(fs.readFileSync(file, 'utf8'));
    all.push({ name: r.test, options: r.options, script: r.script, settings: r.settings, files: r.files,
               dataFolder: r.dataFolder, recorded: { code: r.code, output: r.output } });
  }
  const records = all.length;
  const listed = handKept();
  all.push(...listed);
  const seen = new Map();
  const cases = [];
  for (const c of all) {
    const key = JSON.stringify([c.options, c.script, c.settings, c.files, c.dataFolder === 'none' ? 'folder' : c.dataFolder]);
    const first = seen.get(key);
    if (first) {
      first.same.push(c.name);
      continue;
    }
    c.same = [];
    seen.set(key, c);
    cases.push(c);
  }
  return { cases, records, listed: listed.length };
}

// What the node runner cannot play as natively, or '' when it can.
function nodeCannot(c) {
  if (c.options.includes('--screenshot')) return 'the node runner draws no pictures (--screenshot)';
  // Both say the saved progress cannot be kept, each of its own store: native of prefs.sqlite in
  // SQLite's words, the runner (which has no SQLite) of prefs.json in the system's.
  if (c.dataFolder === 'blocked') return 'the data folder cannot be made: each build names its own store file (prefs.sqlite, prefs.json) and reason in its log line';
  const files = c.files.filter((f) => !f.endsWith('/'));
  if (files.length) return `the data folder was prepared with ${files.join(', ')}, whose contents are not recorded`;
  return '';
}

const kLargestSeed = 18446744073709551615n;
const kLongestSeconds = 35791394;

// What the test page cannot be given as natively, or '' when it can: it takes a seed and a settings
// text through its address, plays the script and the --seconds, and dumps; it has no files.
function pageCannot(c) {
  if (c.options.includes('--autoplay')) return 'the bot plays inside the game\'s own process (its recording is replayed by the node runner)';
  if (c.dataFolder === 'blocked') return 'the data folder cannot be made, and the page has none';
  if (c.files.length) return `the page has no data folder to hold ${c.files.join(', ')}`;
  for (let i = 0; i < c.options.length; i++) {
    const o = c.options[i];
    if (o === '--dump-state') continue;
    if (o === '--seed' || o === '--seconds') {
      const v = c.options[i + 1];
      const good = o === '--seed' ? /^\d+$/.test(v || '') && BigInt(v) <= kLargestSeed
        : /^\d+(\.\d+)?$/.test(v || '') && Number(v) <= kLongestSeconds;
      if (!good) return `${o} ${v === undefined ? '(no value)' : v}: a value the command line refuses, and the page's address takes none like it`;
      i++;
      continue;
    }
    return `the page takes no ${o}${o === '--script' ? ` ${c.options[i + 1]} (only a script's text)` : ''}`;
  }
  return '';
}

// The case's files in `scratch` and the arguments that play it there (the same for every target),
// with the paths a recorded output names in place of its own.
function prepare(c, scratch) {
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(path.join(scratch, 'out'), { recursive: true });
  let data = path.join(scratch, 'data');
  if (c.dataFolder === 'blocked') {
    // A plain file where a parent folder should be.
    fs.writeFileSync(path.join(scratch, 'plain-file'), 'x');
    data = path.join(scratch, 'plain-file', 'data');
  } else if (c.dataFolder !== 'absent' && c.dataFolder !== 'options') {
    fs.mkdirSync(data);
    for (const f of c.files.filter((e) => e.endsWith('/'))) fs.mkdirSync(path.join(data, f), { recursive: true });
    if (c.settings !== null) fs.writeFileSync(path.join(data, 'settings.json'), c.settings);
  }
  const paths = { '@SCRIPT@': path.join(scratch, 'script.txt'), '@DATA@': data, '@OUT@': path.join(scratch, 'out') };
  const args = ['--headless', ...c.options.map((o) => o.replace(/^@DATA@/, data).replace(/^@OUT@/, paths['@OUT@']))];
  if (c.dataFolder !== 'options') args.push('--data-dir', data);
  if (c.script !== null) {
    fs.writeFileSync(paths['@SCRIPT@'], c.script);
    args.push('--script', paths['@SCRIPT@']);
  }
  const named = (text) => text.replace(/@(SCRIPT|DATA|OUT)@/g, (name) => paths[name]);
  return { args, named };
}

// Runs a command; `out` and `err` are its standard output and error, `both` the two as one file
// descriptor takes them (in the order they were written), when `joined` names a file for it.
function run(command, args, joined) {
  return new Promise((resolve) => {
    const fd = joined ? fs.openSync(joined, 'w') : null;
    const child = childProcess.spawn(command, args, { stdio: fd === null ? ['ignore', 'pipe', 'pipe'] : ['ignore', fd, fd] });
    const out = [];
    const err = [];
    if (fd === null) {
      child.stdout.on('data', (d) => out.push(d));
      child.stderr.on('data', (d) => err.push(d));
    }
    child.on('close', (code) => {
      let both = '';
      if (fd !== null) {
        fs.closeSync(fd);
        both = fs.readFileSync(joined, 'utf8');
        fs.rmSync(joined, { force: true });
      }
      resolve({ code, out: Buffer.concat(out).toString(), err: Buffer.concat(err).toString(), both });
    });
  });
}

// The native game's run of a case in a scratch folder of its own: what the other targets must give.
async function native(exe, c) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'boxburst-case-'));
  try {
    return await run(exe, prepare(c, scratch).args);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// The autoplay summary says how long it took on the wall clock: the one text that may differ.
function steady(text) {
  return text.replace(/ in [0-9.e+-]+ s \([0-9]+x\)$/gm, '');
}

function where(a, b, names = ['native', 'node']) {
  let i = 0;
  while (i < a.length && a[i] === b[i]) i++;
  const near = (t) => JSON.stringify(t.slice(Math.max(0, i - 40), i + 40));
  return `from byte ${i}: ${names[0]} ...${near(a)}... ${names[1]} ...${near(b)}...`;
}

function label(c) {
  return c.same.length ? `${c.name} (and ${c.same.length} more alike)` : c.name;
}

// Native against the node runner: one case in one scratch folder, native first, then the runner in
// the same folder made afresh (so that messages naming a path are alike).
async function compareOne(exe, runner, c) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'boxburst-case-'));
  try {
    const played = prepare(c, scratch);
    const n = await run(exe, played.args, `${scratch}.out`);
    const w = await run('node', [runner, ...prepare(c, scratch).args], `${scratch}.out`);
    const a = steady(n.both);
    const b = steady(w.both);
    // The replay is the test's own run: natively it gives what the test's run gave (but for a run
    // on the user's own data folder, which the replay does not have).
    if (c.recorded && c.dataFolder !== 'none') {
      const was = steady(played.named(c.recorded.output));
      if (n.code !== c.recorded.code || a !== was) {
        return { ok: false, line: `DIFFERENT from its recording: ${label(c)} (exit recorded ${c.recorded.code}, replayed natively ${n.code}) ${a === was ? '' : where(was, a, ['recorded', 'replayed'])}` };
      }
    }
    if (n.code === w.code && a === b) return { ok: true, line: `same: ${label(c)} (${a.length} bytes, exit ${n.code})` };
    return { ok: false, line: `DIFFERENT: ${label(c)} (exit native ${n.code}, node ${w.code}) ${a === b ? '' : where(a, b)}` };
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

// A long game: the bot's recording of whole runs, replayed as a script by both.
async function longGame(exe, runner) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'boxburst-long-'));
  try {
    const record = path.join(scratch, 'record.txt');
    const runs = process.env.BOXBURST_WEB_RECORD_RUNS || '15';
    await run(exe, ['--headless', '--autoplay', runs, '--seed', '21', '--record', record]);
    const c = { options: ['--seed', '21', '--dump-state'], script: fs.existsSync(record) ? fs.readFileSync(record, 'utf8') : '',
                settings: null, files: [], dataFolder: 'none' };
    const n = await run(exe, prepare(c, path.join(scratch, 'n')).args, path.join(scratch, 'n.out'));
    const w = await run('node', [runner, ...prepare(c, path.join(scratch, 'w')).args], path.join(scratch, 'w.out'));
    const frames = (n.both.match(/"frame":(\d+)/g) || []).pop();
    const ok = c.script !== '' && n.code === 0 && w.code === 0 && n.both === w.both;
    return { ok, line: ok ? `same: recorded autoplay (${c.script.split('\n').length - 1} script lines, ${frames ? frames.split(':')[1] : '?'} frames)`
      : `DIFFERENT: recorded autoplay (exit native ${n.code}, node ${w.code}) ${where(n.both, w.both)}` };
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

async function compare(exe, runner) {
  const { cases, records, listed } = readCases();
  const jobs = Math.max(1, Number(process.env.BOXBURST_WEB_JOBS || 2));
  console.log(`web cases: ${cases.length} cases (${records} runs recorded in ${caseDir()} and ${listed} of tests/web/cases.txt, alike ones once)`);
  let passed = 0;
  let failed = 0;
  let skipped = 0;
  const lines = new Array(cases.length);
  let next = 0;
  const worker = async () => {
    while (next < cases.length) {
      const i = next++;
      const why = nodeCannot(cases[i]);
      if (why) {
        lines[i] = { skipped: true, line: `not played in node: ${label(cases[i])}: ${why}` };
        continue;
      }
      lines[i] = await compareOne(exe, runner, cases[i]);
    }
  };
  const workers = [];
  for (let j = 0; j < jobs; j++) workers.push(worker());
  const long = longGame(exe, runner);
  await Promise.all(workers);
  for (const l of [...lines, await long]) {
    console.log(l.line);
    if (l.skipped) skipped++;
    else if (l.ok) passed++;
    else failed++;
  }
  console.log(`${passed} passed, ${failed} failed, ${skipped} not played in node`);
  return failed === 0 && passed > 0;
}

module.exports = { readCases, pageCannot, nodeCannot, prepare, native, caseDir, label };

if (require.main === module) {
  const [command, exe, runner] = process.argv.slice(2);
  if (command !== 'compare' || !exe || !runner) {
    console.error('usage: node tools/web-cases.js compare NATIVE RUNNER');
    process.exit(2);
  }
  compare(exe, runner).then((ok) => process.exit(ok ? 0 : 1), (e) => {
    console.error(e);
    process.exit(1);
  });
}
