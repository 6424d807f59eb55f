// The web version measured (a benchmark, not a test): the pinned Lighthouse on Debian's
// chromium, mobile, RUNS runs, and beside it what Lighthouse does not see: the first visit's
// bytes with the offline copy, and the renderer's CPU on the idle main menu and in a hidden
// tab during a level with music. Prints a Markdown table of every goal (also written to
// BUILD_DIR/web-bench-table.md), with a line per miss.
//   Usage: node bench/web_bench.mjs BUILD_DIR LIGHTHOUSE_BIN [RUNS]
// Run by scripts/web-bench.sh, which builds the site and installs what this needs.
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { findChromium, launch, serve } from '../tests/web/browser.mjs';

const [dir, lighthouse, runsArg = '3'] = process.argv.slice(2);
if (!dir || !lighthouse || !/^[1-9]\d*$/.test(runsArg)) {
  console.error('usage: node bench/web_bench.mjs BUILD_DIR LIGHTHOUSE_BIN [RUNS]');
  process.exit(2);
}
const runs = Number(runsArg);
const site = path.join(dir, 'site');
const built = JSON.parse(await readFile(`${site}.json`, 'utf8'));
const out = path.join(dir, 'web-bench');
await mkdir(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const chromium = findChromium();
const root = process.getuid?.() === 0;

// ---------------------------------------------------------------- Lighthouse
const server = await serve(site);
const reports = [];
for (let i = 1; i <= runs; i++) {
  const file = path.join(out, `lighthouse-${i}.json`);
  // Chromium refuses to start as root with its sandbox on; users keep theirs.
  const flags = root ? '--headless=new --no-sandbox' : '--headless=new';
  await promisify(execFile)(lighthouse, [
    server.url, '--quiet', '--output=json', `--output-path=${file}`, `--chrome-flags=${flags}`,
    '--only-categories=performance,accessibility,best-practices,seo',
  ], { env: { ...process.env, CHROME_PATH: chromium }, maxBuffer: 64 << 20 });
  reports.push(JSON.parse(await readFile(file, 'utf8')));
  console.error(`web-bench: Lighthouse run ${i} of ${runs} done`);
}
await server.close();

// ---------------------------------------------------------------- the browser's own figures
// CPU ticks (user + system, /proc/PID/stat) of every process of the chromium started on
// `profile`, by kind (renderer, gpu-process, utility, browser).
const tick = 100;  // USER_HZ on Linux
async function processes(profile) {
  const all = new Map();
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = await readFile(`/proc/${name}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      // Chromium rewrites its processes' command lines into one string (its process titles).
      const cmd = (await readFile(`/proc/${name}/cmdline`, 'utf8')).split(/[\0 ]/);
      all.set(Number(name), { ppid: Number(f[1]), ticks: Number(f[11]) + Number(f[12]), cmd });
    } catch {
      // gone meanwhile
    }
  }
  const browser = [...all].find(([, p]) => p.cmd.some((a) => a === `--user-data-dir=${profile}`) && !p.cmd.some((a) => a.startsWith('--type=')));
  if (!browser) throw new Error('the browser process was not found');
  const kinds = {};
  const add = (pid) => {
    const p = all.get(pid);
    const type = (p.cmd.find((a) => a.startsWith('--type=')) || '--type=browser').slice(7);
    kinds[type] = (kinds[type] || 0) + p.ticks;
    for (const [child, c] of all) if (c.ppid === pid) add(child);
  };
  add(browser[0]);
  return kinds;
}
// % of a core of each kind of process over `seconds`.
async function cpu(profile, seconds) {
  const a = await processes(profile);
  await sleep(seconds * 1000);
  const b = await processes(profile);
  const share = {};
  for (const k of Object.keys(b)) share[k] = (100 * ((b[k] || 0) - (a[k] || 0))) / tick / seconds;
  return share;
}

const kSeconds = 20;
const phone = { width: 390, height: 844 };
const profile = await mkdtemp(path.join(os.tmpdir(), 'velmo-bench-'));
const server2 = await serve(site);
const browser = await launch({ viewport: phone, hasTouch: true, isMobile: true, deviceScaleFactor: 2, profile });
const page = await browser.context.newPage();
const cdp = await browser.context.newCDPSession(page);
const peek = async (expression) => {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
  return r.result.value;
};
const waitFor = async (expression, ms = 30000) => {
  const end = Date.now() + ms;
  while (!(await peek(expression))) {
    if (Date.now() > end) throw new Error(`timed out: ${expression}`);
    await sleep(50);
  }
};
const tap = async (name) => {
  const c = await peek(`JSON.parse(Module.ccall('velmo_center', 'string', ['string'], [${JSON.stringify(name)}]))`);
  const p = { x: (c[0] * phone.width) / c[2], y: (c[1] * phone.height) / c[3], id: 1 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
  await sleep(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(300);
};
const screen = () => peek("JSON.parse(Module.ccall('velmo_state', 'string')).screen");
// Milliseconds a second that the page's own script and code ran (the profiler's samples
// that are neither idle nor the browser's own work), over `seconds`.
const scriptBusy = async (seconds) => {
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.start');
  await sleep(seconds * 1000);
  const { profile: p } = await cdp.send('Profiler.stop');
  const node = new Map(p.nodes.map((n) => [n.id, n.callFrame.functionName]));
  let busy = 0;
  p.samples.forEach((id, i) => {
    if (!['(idle)', '(program)'].includes(node.get(id))) busy += p.timeDeltas[i] || 0;
  });
  return busy / 1000 / seconds;
};
let idleScript;
let hiddenScript;
let idle;
let hidden;
let shownLevel;
let firstVisit;
try {
  await page.goto(server2.url, { waitUntil: 'load' });
  await waitFor('!!(window.Module && Module.times && Module.times.firstFrame)');
  await waitFor(`(async () => (await caches.keys()).includes('velmo-pilvex-${built.build}'))()`);
  firstVisit = server2.sent();
  // The main menu at rest: 3 s for its opening, then 20 s (a clock tick is 0.05 % of them).
  await sleep(3000);
  idle = await cpu(profile, kSeconds);
  idleScript = await scriptBusy(5);
  // A level with its music, shown, then hidden (headless chromium keeps every page
  // visible: the page is told it is hidden the way a browser tells it).
  await tap('jugar');
  await tap('rainbow');
  await tap('1');
  await waitFor("JSON.parse(Module.ccall('velmo_state', 'string')).screen === 'Game'");
  await sleep(3000);
  shownLevel = await cpu(profile, kSeconds);
  await peek(`(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  await sleep(3000);
  hidden = await cpu(profile, kSeconds);
  hiddenScript = await scriptBusy(5);
  if ((await screen()) !== 'Game') throw new Error('the level was left');
} finally {
  await browser.close();
  await server2.close();
  await rm(profile, { recursive: true, force: true });
}

// ---------------------------------------------------------------- the table
// Every run's figure, and the median of the runs, which each goal is judged by (a single
// run swings with the machine's load, as Lighthouse's own advice says).
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const range = (values, fmt = (v) => String(v)) => {
  const lo = Math.min(...values), hi = Math.max(...values);
  return lo === hi ? fmt(lo) : `${fmt(median(values))} (${fmt(lo)}–${fmt(hi)})`;
};
const score = (id) => reports.map((r) => Math.round(r.categories[id].score * 100));
const audit = (id) => reports.map((r) => r.audits[id].numericValue);
const perf = score('performance'), a11y = score('accessibility'), bp = score('best-practices'), seo = score('seo');
const tbt = audit('total-blocking-time').map(Math.round);
const tti = audit('interactive');
const lcp = audit('largest-contentful-paint');
const weight = audit('total-byte-weight');
const kib = (n) => `${Math.round(n / 1024).toLocaleString('en')} KiB`;
const pct = (v) => `${v.toFixed(2)} %`;
const rows = [];
const misses = [];
const row = (what, value, goal, ok, why) => {
  rows.push(`| ${what} | ${value} | ${goal} | ${ok === null ? 'info' : ok ? 'OK' : 'MISS'} |`);
  if (ok === false) misses.push(`- ${what}: ${why}`);
};
const metaViewport = reports.every((r) => r.audits['meta-viewport'].score === 0);
row('Lighthouse performance', range(perf), '≥ 95', median(perf) >= 95,
    'the first frame (the main menu\'s pictures painted and drawn) and the start of the WebGL renderer are the longest tasks; ' +
    'a run on a loaded machine stretches them (Lighthouse scales what it sees four times)');
row('accessibility', range(a11y), '≥ 90', median(a11y) >= 90,
    metaViewport ? 'zoom is off (user-scalable=no), so that a pinch over the board never zooms the game; the game\'s own text sizes and contrasts are checked by its own tests' : '');
row('best practices', range(bp), '100', median(bp) === 100, 'see the report');
row('SEO', range(seo), '100', median(seo) === 100, 'see the report');
row('total blocking time', range(tbt, (v) => `${v} ms`), '≤ 200 ms', median(tbt) <= 200,
    'what is left is the page\'s start (the WebGL renderer made, about 30 ms on this machine) and the first frame drawn ' +
    '(textures and text, about 30 ms), each four times longer under Lighthouse\'s throttling; it would take drawing the first ' +
    'frame in parts too, or starting WebGL in a worker');
row('largest contentful paint', range(lcp, (v) => `${(v / 1000).toFixed(1)} s`), '—', null);
row('time to interactive', range(tti, (v) => `${(v / 1000).toFixed(1)} s`), '—', null);
row('bytes sent (Lighthouse)', range(weight, kib), '—', null);
row('first visit, bytes sent with the offline copy', `${firstVisit.toLocaleString('en')} B (${kib(firstVisit)})`, '≤ 1.1 MB',
    firstVisit <= 1.1e6, 'the code is most of it');
const renderer = (c) => c.renderer || 0;
row('renderer CPU, main menu at rest, % of a core', pct(renderer(idle)), '0.0 %', renderer(idle) < 0.05,
    `the page's own script and code ran ${idleScript.toFixed(2)} ms a second meanwhile (profiled); the rest is chromium's own`);
row('renderer CPU, level with music, shown (its first hint moving)', pct(renderer(shownLevel)), '—', null);
row('renderer CPU, level with music, hidden tab', pct(renderer(hidden)), '0.0 %', renderer(hidden) < 0.05,
    `the page's own script and code ran ${hiddenScript.toFixed(2)} ms a second meanwhile (profiled); the rest is ` +
    'chromium\'s own work for a page it still shows (headless chromium keeps every page visible; the page is only told it is hidden)');
row('the page\'s script and code at work, main menu at rest', `${idleScript.toFixed(2)} ms a second`, '0', idleScript === 0,
    'the profiler caught the page\'s script at work');
row('the page\'s script and code at work, hidden tab', `${hiddenScript.toFixed(2)} ms a second`, '0', hiddenScript === 0,
    'the profiler caught the page\'s script at work');
const cpuOf = (c) => Object.entries(c).map(([k, v]) => `${k} ${v.toFixed(2)} %`).join(', ');
const chromiumVersion = (await promisify(execFile)(chromium, ['--version'])).stdout.trim();
const table = [
  `Machine: ${os.cpus()[0]?.model.trim()}, ${os.cpus().length} cores, ${os.type()} ${os.release()}; ${chromiumVersion}; ` +
    `Lighthouse ${reports[0].lighthouseVersion}, mobile (simulated throttling), ${runs} runs; load average ${os.loadavg().map((v) => v.toFixed(2)).join(' ')} at the end; build ${built.build}.`,
  '',
  '| | Velmo Pilvex | goal | |',
  '|---|---|---|---|',
  ...rows,
  '',
  `Every process of the browser, % of a core over ${kSeconds} s (one clock tick is ${(100 / tick / kSeconds).toFixed(2)} %): main menu at rest: ${cpuOf(idle)}; level shown: ${cpuOf(shownLevel)}; ` +
    `level hidden: ${cpuOf(hidden)}.`,
  ...(misses.length ? ['', 'Misses:', ...misses] : []),
].join('\n');
console.log(table);
await writeFile(path.join(dir, 'web-bench-table.md'), `${table}\n`);
