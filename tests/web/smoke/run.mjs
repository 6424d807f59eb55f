// Opens the built smoke page in headless chromium, waits for its checks, clicks the canvas
// (browsers start audio only after a gesture), waits until the beep has played, and saves
// a screenshot.  Usage: node run.mjs BUILD_DIR SCREENSHOT.png
import { launch, serve } from '../browser.mjs';

const [dir, shot] = process.argv.slice(2);
if (!dir || !shot) {
  console.error('usage: node run.mjs BUILD_DIR SCREENSHOT.png');
  process.exit(2);
}

const startup = ['video', 'ttf', 'wav', 'sodium'];
const results = new Map();
const problems = [];
const listeners = new Set();

// Resolves once every named check has reported.
function waitFor(checks, ms) {
  return new Promise((resolve, reject) => {
    const done = () => checks.every((c) => results.has(c));
    if (done()) return resolve();
    const timer = setTimeout(() => {
      listeners.delete(listener);
      const missing = checks.filter((c) => !results.has(c));
      reject(new Error(`no result within ${ms} ms for: ${missing.join(', ')}`));
    }, ms);
    const listener = () => {
      if (!done()) return;
      clearTimeout(timer);
      listeners.delete(listener);
      resolve();
    };
    listeners.add(listener);
  });
}

const server = await serve(dir);
const browser = await launch();
let firstReport = null;
try {
  const page = await browser.context.newPage();
  page.on('console', (msg) => {
    const text = msg.text();
    if (text.startsWith('SMOKE ')) {
      const r = JSON.parse(text.slice(6));
      firstReport ??= performance.now();
      results.set(r.check, r);
      for (const l of [...listeners]) l();
    } else if (msg.type() === 'error') {
      problems.push(`console: ${text}`);
    }
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  const t0 = performance.now();
  await page.goto(server.url, { waitUntil: 'load' });
  await waitFor(startup, 30000);
  const startupMs = firstReport - t0;
  await page.click('#canvas', { position: { x: 320, y: 200 } });
  await waitFor(['play', 'played'], 10000);
  await page.waitForTimeout(200); // a few frames with the last line drawn
  await page.screenshot({ path: shot });
  console.log(`smoke: page load to first report ${Math.round(startupMs)} ms`);
} catch (e) {
  problems.push(e.message);
} finally {
  await browser.close();
  await server.close();
}

let passed = 0;
let failed = 0;
for (const [check, r] of results) {
  console.log(`smoke: ${check}: ${r.ok ? 'ok' : 'FAILED'}${r.detail ? ` (${r.detail})` : ''}`);
  r.ok ? passed++ : failed++;
}
for (const p of problems) console.log(`smoke: ${p}`);
if (problems.length) failed++;
console.log(`smoke: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
