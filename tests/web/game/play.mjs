// The web version in Debian's chromium, played by touch as on a phone: the page loads and
// draws, a level is reached through the menus by taps and played to the end by touch
// drags, the results screen gives its stars, and after a reload the rating is on the
// level's button (reached with the mouse this time). Then the layout follows a rotation,
// leaving from the main menu shows the goodbye, and a browser that asks for German gets
// the game and the page's own words in German (its goodbye following the game's language
// once the player chooses another). Every input is a real touch (or key) event of the
// browser; the page's read-only hook (velmo_state, velmo_center) only tells where things
// are. The page is read through the DevTools protocol without a user gesture (playwright's
// own evaluate counts as one), so that the sound can be seen to wait for the first touch.
// Also the app around the game: installable (chromium's own check, the manifest and its
// icons), the first visit's bytes and headers, the page's words of every language kept
// offline, the progress bar, no frames while nothing moves, a hidden page silent with its clock stopped, the game screen's sound toggle, the
// phone's back button, emulated safe-area insets, the start with the server stopped (a
// reload, the browser started again), a new build taking over, and the failure paths
// (failures.mjs). And the daily picture of a given day (?date=): the same board as the
// desktop's on that day, played by touch with the phone turned on its side (the landscape
// layout: the tray beside the board, cells as large as upright), its result copied to the
// clipboard.
//   Usage: node play.mjs BUILD_DIR SHOTS_DIR [NATIVE_GAME]
// NATIVE_GAME, the desktop build's binary, plays the same day for the comparison; without
// it the comparison is left out (and said so). Prints one line per check and "N passed,
// M failed"; exit code 1 on any failure.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { mkdir, mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from '../browser.mjs';
import { failurePaths } from './failures.mjs';
import { makeOtherBuild } from './other_build.mjs';

const [dir, shots, native] = process.argv.slice(2);
if (!dir || !shots) {
  console.error('usage: node play.mjs BUILD_DIR SHOTS_DIR [NATIVE_GAME]');
  process.exit(2);
}
await mkdir(shots, { recursive: true });

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  console.log(`web game: ${ok ? 'ok' : 'FAILED'}: ${name}${detail ? ` (${detail})` : ''}`);
  ok ? passed++ : failed++;
  return ok;
}

const phone = { width: 390, height: 844 };
const site = path.join(dir, 'site');
const built = JSON.parse(await readFile(`${site}.json`, 'utf8'));
let server = await serve(site);
// The profile stays between launches: the browser is started again on it, offline.
const profile = await mkdtemp(path.join(os.tmpdir(), 'velmo-profile-'));
const phoneBrowser = {
  viewport: phone,
  hasTouch: true,
  isMobile: true,
  deviceScaleFactor: 2,
  profile,
  // As browsers do for sound: only after a gesture (headless chromium lets it start at once).
  args: ['--autoplay-policy=document-user-activation-required'],
};
let browser = await launch(phoneBrowser);
// How often the game asked the browser to keep its storage for good.
const countPersist = () => {
  window.velmoPersistAsked = 0;
  if (navigator.storage && navigator.storage.persist) {
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => {
      window.velmoPersistAsked++;
      return persist();
    };
  }
};
await browser.context.addInitScript(countPersist);
const problems = [];
const figures = {};

// ---------------------------------------------------------------- the page and its game
let page;
let cdp;
async function peek(expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
  return r.result.value;
}
async function firstFrame() {
  const end = Date.now() + 60000;
  while (!(await peek('!!(window.Module && Module.times && Module.times.firstFrame)'))) {
    if (Date.now() > end) throw new Error('the game drew no frame within a minute');
    await new Promise((r) => setTimeout(r, 20));
  }
}
// A tab of the game; the helpers below act on the tab in use.
async function open() {
  page = await browser.context.newPage();
  const tab = page;
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error in tab ${tabs.indexOf(tab) + 1}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('crash', () => problems.push(`tab ${tabs.indexOf(tab) + 1} crashed`));
  cdp = await browser.context.newCDPSession(page);
  tabs.push(page);
  await page.goto(server.url, { waitUntil: 'load' });
  await firstFrame();
  return { page, cdp };
}
const tabs = [];
async function use(tab) {
  ({ page, cdp } = tab);
  await page.bringToFront();
}
const state = () => peek("JSON.parse(Module.ccall('velmo_state', 'string'))");
const frames = (n = 1) =>
  peek(`new Promise((done) => { let k = ${n}; const step = () => (k-- <= 0 ? done() : requestAnimationFrame(step)); requestAnimationFrame(step); })`);

// Logical pixels of the game to the page's CSS pixels.
async function toPage(x, y) {
  const [w, h, cssW, cssH] = await peek(`(() => {
    const s = JSON.parse(Module.ccall('velmo_state', 'string')).size;
    const r = Module.canvas.getBoundingClientRect();
    return [s[0], s[1], r.width, r.height];
  })()`);
  return { x: (x * cssW) / w, y: (y * cssH) / h };
}

// A finger on the screen, through the browser's own input pipeline.
const finger = (type, p) =>
  cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });

async function tap(name) {
  const c = await peek(`JSON.parse(Module.ccall('velmo_center', 'string', ['string'], [${JSON.stringify(name)}]))`);
  if (!c) throw new Error(`no visible element '${name}' to tap`);
  const p = await toPage(c[0], c[1]);
  await finger('touchStart', p);
  await frames(2);
  await finger('touchEnd', p);
  await frames(3);
}

async function click(name) {
  const c = await peek(`JSON.parse(Module.ccall('velmo_center', 'string', ['string'], [${JSON.stringify(name)}]))`);
  if (!c) throw new Error(`no visible element '${name}' to click`);
  const p = await toPage(c[0], c[1]);
  await page.mouse.click(p.x, p.y);
  await frames(3);
}

async function drag(from, to, steps = 10) {
  const a = await toPage(from[0], from[1]);
  const b = await toPage(to[0], to[1]);
  await finger('touchStart', a);
  await frames(1);
  for (let i = 1; i <= steps; i++) {
    await finger('touchMove', { x: a.x + ((b.x - a.x) * i) / steps, y: a.y + ((b.y - a.y) * i) / steps });
    await frames(1);
  }
  await finger('touchEnd', b);
  await frames(1);
}

async function waitFor(what, test, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state();
    if (test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; screen ${s && s.screen}`);
    await frames(5);
  }
}

async function shot(name) {
  await frames(3);
  await page.screenshot({ path: path.join(shots, name) });
}

const squareCenter = (b, cell) => [b.x_start + b.offset * (cell[0] + 0.5), b.y_start + b.offset * (cell[1] + 0.5)];

// Every ball onto an empty square of its colour, by touch drags, as a player would; the
// first `misses` balls first onto a square of another colour. Returns the drops made.
async function playLevel(misses = 0, shotFirst = null) {
  let drops = 0;
  for (let guard = 0; guard < 100; guard++) {
    const s = await state();
    if (s.screen !== 'Game' || s.game.nivel_completado) break;
    const ball = s.tray.balls.find((b) => !b.moving);
    const miss = drops < misses;
    const square = ball && s.board.squares.find((q) => !q.ball && (q.color === ball.color) !== miss);
    if (!ball || !square) {
      await frames(5);
      continue;
    }
    await drag(ball.center, squareCenter(s.board, square.cell));
    drops++;
    if (drops === 1 && shotFirst) await shot(shotFirst);
    await frames(30); // the glide onto the square, or the way back
  }
  return drops;
}

// Until the page's offline worker runs and holds this build's files.
async function offlineCopy(build) {
  const end = Date.now() + 20000;
  for (;;) {
    const copy = await peek(`(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return { active: !!(r && r.active && r.active.state === 'activated'), caches: await caches.keys() };
    })()`);
    if (copy.active && copy.caches.length === 1 && copy.caches[0] === `velmo-pilvex-${build}`) return copy;
    if (Date.now() > end) throw new Error(`no offline copy of build ${build}: ${JSON.stringify(copy)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Everything a check of a screen needs to say where a tappable or written thing lies.
const layout = () => peek("JSON.parse(Module.ccall('velmo_layout', 'string'))");
function outsideSafe(l) {
  const [left, top, right, bottom] = l.safe;
  const [w, h] = l.size;
  return l.elements
    .filter(([, x, y, ew, eh]) => x < left - 0.5 || y < top - 0.5 || x + ew > w - right + 0.5 || y + eh > h - bottom + 0.5)
    .map(([name, x, y, ew, eh]) => `${name} at ${Math.round(x)},${Math.round(y)} ${Math.round(ew)}x${Math.round(eh)}`);
}

// The browser's own back button (a phone's): a history navigation asked of the browser.
async function browserBack() {
  const h = await cdp.send('Page.getNavigationHistory');
  if (h.currentIndex < 1) throw new Error('nothing to go back to');
  await cdp.send('Page.navigateToHistoryEntry', { entryId: h.entries[h.currentIndex - 1].id });
  await frames(3);
}

// ---------------------------------------------------------------- the run
try {
  const first = await open();
  figures.firstFrameMs = await peek('Module.times.firstFrame');

  // ---- installable, light on the network
  await offlineCopy(built.build);
  figures.firstVisitBytes = server.sent();
  const wordTables = built.files.map((f) => f.name).filter((n) => /^texts-[A-Za-z-]+\.[0-9a-f]+\.json$/.test(n));
  const kept = await peek(`caches.open('velmo-pilvex-${built.build}').then((c) => c.keys())
    .then((all) => all.map((r) => new URL(r.url).pathname.slice(1)))`);
  const translations = (await readdir(new URL('../../../po/', import.meta.url))).filter((n) => n.endsWith('.po'));
  check('the offline copy holds the page\'s words in each language of po/',
        wordTables.length === translations.length && wordTables.every((n) => kept.includes(n)),
        `${wordTables.join(' ')} for ${translations.join(' ')}; kept ${kept.join(' ')}`);
  const visit = [...server.requests];
  check('the first visit sends at most 1.1 MB, the offline copy included', figures.firstVisitBytes <= 1.1e6,
        `${figures.firstVisitBytes} bytes in ${visit.length} answers`);
  const got = (name) => visit.filter((r) => r.path === `/${name}`);
  const wasmAnswers = got(built.wasm);
  check('the code comes once, brotli, as application/wasm, cached for good',
        wasmAnswers.length === 1 && wasmAnswers[0].encoding === 'br' && wasmAnswers[0].type === 'application/wasm' &&
        /immutable/.test(wasmAnswers[0].cache), JSON.stringify(wasmAnswers));
  const pageAnswer = got('')[0];
  check('the page is asked anew at every visit, compressed', pageAnswer && pageAnswer.encoding === 'br' && pageAnswer.cache === 'no-cache',
        JSON.stringify(pageAnswer));
  const missing = visit.filter((r) => r.status >= 400).map((r) => `${r.path} ${r.status}`);
  const favicon = built.files.find((f) => f.name.startsWith('favicon-32.')).name;
  check('nothing the page asks for is missing (the favicon neither)', missing.length === 0 && got(favicon).length === 1,
        missing.join(', '));
  const installable = await cdp.send('Page.getInstallabilityErrors');
  const manifest = await cdp.send('Page.getAppManifest');
  const app = manifest.data ? JSON.parse(manifest.data) : {};
  check('chromium finds the page installable', installable.installabilityErrors.length === 0 && manifest.errors.length === 0,
        JSON.stringify([installable.installabilityErrors, manifest.errors]));
  const icons = await peek(`(async () => {
    const m = await (await fetch('manifest.webmanifest')).json();
    const links = [...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')].map((l) => ({ src: l.getAttribute('href'), sizes: l.sizes.value || '180x180', purpose: l.rel }));
    const out = [];
    for (const i of [...m.icons, ...links]) {
      const b = await createImageBitmap(await (await fetch(i.src)).blob());
      out.push([i.src.split('.')[0], i.sizes, i.purpose || 'any', b.width + 'x' + b.height]);
    }
    return out;
  })()`);
  const sized = icons.every(([, want, , is]) => want === is);
  const purposes = icons.map(([, size, purpose]) => `${size} ${purpose}`).join(', ');
  check('the manifest names the game, starts at the page, stands alone in portrait, with its icons',
        app.name === 'Velmo Pilvex' && app.short_name && app.start_url === './' && app.scope === './' &&
        app.display === 'standalone' && app.orientation === 'portrait' && app.theme_color && app.background_color &&
        sized && /192x192 any/.test(purposes) && /512x512 any/.test(purposes) && /512x512 maskable/.test(purposes) &&
        /180x180 apple-touch-icon/.test(purposes) && /32x32 icon/.test(purposes),
        purposes + (sized ? '' : `; sizes ${JSON.stringify(icons)}`));
  check('the page describes itself', (await peek("document.querySelector('meta[name=description]').content")).length > 50);
  const bar = await peek("[document.getElementById('progress').value, document.getElementById('progress').max, document.getElementById('loading').hidden]");
  const wasmBytes = built.files.find((f) => f.name === built.wasm).bytes;
  check('the progress bar counted the code\'s bytes to the whole', bar[0] === wasmBytes && bar[1] === wasmBytes && bar[2] === true,
        `${bar[0]} of ${bar[1]} (the code is ${wasmBytes} bytes)`);

  // ---- light on the battery: the main menu at rest asks the browser for no frames
  const rest = async (what) => {
    const end = Date.now() + 8000;
    while (!(await peek('Module._velmo_resting()'))) {
      if (Date.now() > end) throw new Error(`the frame loop never rests on ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
    const before = await peek('Module._velmo_frames()');
    await new Promise((r) => setTimeout(r, 1000));
    return (await peek('Module._velmo_frames()')) - before;
  };
  const idleFrames = await rest('the main menu');
  check('the main menu at rest makes no frames', idleFrames === 0, `${idleFrames} frames in a second`);
  check('no one asks to keep the storage before there is progress', (await peek('window.velmoPersistAsked')) === 0);

  const second = await open();
  await use(first);
  let s = await state();
  check('the page opens on the main menu', s.screen === 'Main', s.screen);
  const px = await peek('[Module.canvas.width, Module.canvas.height, innerWidth, innerHeight, devicePixelRatio]');
  check('the canvas fills the screen at its pixel density', px[0] === px[2] * px[4] && px[1] === px[3] * px[4],
        `${px[0]} x ${px[1]} pixels for ${px[2]} x ${px[3]} at ${px[4]}`);
  check('the portrait layout grows to the phone\'s screen', s.size[0] === 720 && Math.abs(s.size[1] - (720 * phone.height) / phone.width) < 1,
        `${s.size[0]} x ${s.size[1]}`);
  check('the page neither scrolls nor zooms under a finger',
        await peek("getComputedStyle(Module.canvas).touchAction === 'none' && /user-scalable=no/.test(document.querySelector('meta[name=viewport]').content)"));
  const audio = "String(Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state)";
  const audioBefore = await peek(audio);
  await shot('01-main.png');

  // Each touch counts once: two taps on the mute toggle turn it on and off again.
  await tap('Mute');
  s = await state();
  const muted = s.main.mute;
  await tap('Mute');
  s = await state();
  check('one tap toggles mute once', muted === true && s.main.mute === false, `after the taps: ${muted}, ${s.main.mute}`);

  // The first sound (the play button's click) opens the sound, after a touch.
  await tap('jugar');
  const audioAfter = await peek(audio);
  check('sound waits for a touch, then plays', audioBefore !== 'running' && audioAfter === 'running',
        `audio ${audioBefore} before, ${audioAfter} after`);
  s = await state();
  check('a tap on play opens the colour sets', s.screen === 'Colores', s.screen);
  await shot('02-colour-sets.png');
  await tap('rainbow');
  s = await state();
  check('a tap on rainbow opens its levels', s.screen === 'SubLevel', s.screen);
  await shot('03-levels.png');
  await tap('1');
  s = await waitFor('the game screen', (t) => t.screen === 'Game');
  check('a tap on level 1 starts it', s.screen === 'Game');
  await shot('04-game.png');

  // The sound toggle on the game screen: the same master mute as the main menu's.
  await tap('Mute');
  const mutedInGame = (await state()).global.mute;
  await tap('Mute');
  check('the game screen\'s sound toggle mutes and unmutes', mutedInGame === true && (await state()).global.mute === false);

  // Hidden (another tab, the home screen), the level makes no sound and no frames and its
  // clock stands still; shown again, it goes on from where it was. Headless chromium keeps
  // every page visible, so the page is told it is hidden the way a browser tells it.
  await peek(`(() => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    const mix = node.onaudioprocess;
    window.audioBuffers = { all: 0, loud: 0 };
    node.onaudioprocess = (e) => {
      mix(e);
      const out = e.outputBuffer.getChannelData(0);
      let peak = 0;
      for (let i = 0; i < out.length; i++) peak = Math.max(peak, Math.abs(out[i]));
      window.audioBuffers.all++;
      if (peak > 1e-3) window.audioBuffers.loud++;
    };
  })()`);
  const audioNow = () => peek('({ ...window.audioBuffers, state: Module.SDL2.audioContext.state })');
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  await sleep(600);
  const playing = await audioNow();
  const setHidden = (hidden) => peek(`(() => {
    if (${hidden}) Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    else delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  })()`);
  const before = { ...(await audioNow()), frames: await peek('Module._velmo_frames()'), time: (await state()).time };
  await setHidden(true);
  await sleep(1500);
  const hidden = { ...(await audioNow()), frames: await peek('Module._velmo_frames()'), time: (await state()).time };
  await setHidden(false);
  await sleep(600);
  const shown = { ...(await audioNow()), time: (await state()).time };
  check('the level\'s music plays while the page is shown', playing.loud > 5 && playing.state === 'running',
        `${playing.loud} of ${playing.all} buffers loud`);
  check('a hidden page is silent, makes no frames and its clock stands still',
        hidden.state === 'suspended' && hidden.loud - before.loud <= 2 && hidden.frames - before.frames <= 1 && hidden.time - before.time < 0.1,
        `audio ${hidden.state}, ${hidden.loud - before.loud} loud buffers of ${hidden.all - before.all}, ${hidden.frames - before.frames} frames, ` +
        `the clock ${(hidden.time - before.time).toFixed(2)} s on in 1.5 s`);
  check('shown again, the level plays on from where it was',
        shown.state === 'running' && shown.loud - hidden.loud > 5 && shown.time - hidden.time > 0.3 && shown.time - hidden.time < 1.2 &&
        (await state()).screen === 'Game', `audio ${shown.state}, ${shown.loud - hidden.loud} loud buffers, the clock ${(shown.time - hidden.time).toFixed(2)} s on`);

  // Each ball onto an empty square of its colour, by touch, as a player would.
  const stepMsNow = "JSON.parse(Module.ccall('velmo_step_ms', 'string'))";
  const stepsBefore = (await peek(stepMsNow)).length;
  const rafGaps = [];
  await peek(`(() => {
    window.rafGaps = [];
    let last = performance.now();
    const tick = (t) => { window.rafGaps.push(t - last); last = t; if (window.rafGaps.length < 10000) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  })()`);
  const drops = await playLevel(0, '05-first-drop.png');
  rafGaps.push(...(await peek('window.rafGaps.splice(0)')));
  const stepMs = await peek(stepMsNow);
  const dragging = stepMs.slice(-Math.min(stepMs.length, stepMs.length - stepsBefore));
  const sorted = (a) => [...a].sort((x, y) => x - y);
  const pct = (a, p) => sorted(a)[Math.min(a.length - 1, Math.floor((a.length * p) / 100))];
  figures.dragFrames = dragging.length;
  figures.stepMsMedian = pct(dragging, 50);
  figures.stepMsP95 = pct(dragging, 95);
  figures.stepMsMax = pct(dragging, 100);
  figures.frameGapMsMedian = pct(rafGaps, 50);
  figures.frameGapMsP95 = pct(rafGaps, 95);
  s = await waitFor('the level to complete', (t) => t.screen !== 'Game' || t.game.nivel_completado);
  check('touch drags fill the board', s.screen !== 'Game' || s.game.nivel_completado, `${drops} drops`);
  await shot('06-complete.png');
  // Two fingers spreading apart, then one swiping up: the page stays where it is, unzoomed.
  const mid = { x: phone.width / 2, y: phone.height / 2 };
  const fingers = (type, d) => cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: type === 'touchEnd' ? [] : [{ x: mid.x - d, y: mid.y, id: 1 }, { x: mid.x + d, y: mid.y, id: 2 }],
  });
  await fingers('touchStart', 20);
  for (let d = 30; d <= 150; d += 20) await fingers('touchMove', d);
  await fingers('touchEnd', 150);
  await finger('touchStart', { x: mid.x, y: phone.height - 20 });
  for (let y = phone.height - 40; y > 20; y -= 60) await finger('touchMove', { x: mid.x, y });
  await finger('touchEnd', { x: mid.x, y: 20 });
  await frames(5);
  const view = await peek('[scrollX, scrollY, visualViewport.scale, visualViewport.offsetTop]');
  check('a pinch and a swipe neither zoom nor scroll the page', view.join() === '0,0,1,0', view.join(', '));

  s = await waitFor('the results screen', (t) => t.screen === 'Perder', 15000);
  s = await waitFor('the results buttons', (t) => t.screen === 'Perder' && t.perder.home, 15000);
  check('the results screen gives its stars', s.perder.estrellas === 3 && s.perder.shown.length === 3,
        `${s.perder.estrellas} stars: ${s.perder.shown.join(', ')}`);
  check('the rating is kept', s.global.estrellas[0][0] === 3 && s.global.saves === 1, `saves ${s.global.saves}`);
  await shot('07-results.png');

  await peek('Module.velmoWritten()');
  check('after the first rating the browser is asked once to keep the progress', (await peek('window.velmoPersistAsked')) === 1,
        `asked ${await peek('window.velmoPersistAsked')} times`);

  // A second tab, open since before that save, plays the same level worse: its save keeps
  // the first tab's gold, which it has read in meanwhile.
  await use(second);
  await peek('Module.velmoWritten()');
  await tap('jugar');
  await tap('rainbow');
  await tap('1');
  await waitFor('the game screen in the second tab', (t) => t.screen === 'Game');
  await playLevel(1);
  s = await waitFor('the results buttons in the second tab', (t) => t.screen === 'Perder' && t.perder.home, 15000);
  check('the second tab earns less and keeps the first tab\'s gold', s.perder.estrellas === 2 && s.global.estrellas[0][0] === 3,
        `${s.perder.estrellas} stars there; stored ${s.global.estrellas[0][0]}`);
  await shot('07b-second-tab-results.png');
  await peek('Module.velmoWritten()');
  await second.page.close();
  await use(first);

  // Once written to the browser's storage, a reload finds the rating on the level button.
  await page.reload({ waitUntil: 'load' });
  await firstFrame();
  s = await state();
  check('the rating comes back after a reload', s.global.estrellas[0][0] === 3, JSON.stringify(s.global.estrellas[0].slice(0, 3)));
  // The keys reach the game: Tab shows the focus ring.
  await page.keyboard.press('Tab');
  await frames(2);
  s = await state();
  check('Tab shows the keyboard\'s ring', s.focus !== null && s.focus.ring === true, JSON.stringify(s.focus));
  // This time with the mouse.
  await click('jugar');
  await click('rainbow');
  s = await state();
  check('the level button shows gold after the reload', s.screen === 'SubLevel' && s.badges['1'] === 'oro', `badge ${s.badges && s.badges['1']}`);
  await shot('08-levels-after-reload.png');

  // Turned on its side, the game fills the screen again, laid out for a wide screen.
  await page.setViewportSize({ width: phone.height, height: phone.width });
  s = await waitFor('the layout to follow', (t) => t.design.orientation === 'landscape');
  const land = await peek('[Module.canvas.width, Module.canvas.height]');
  check('the layout follows a rotation', s.size[1] === 720 && Math.abs(s.size[0] - (720 * phone.height) / phone.width) < 1 &&
        land[0] === phone.height * 2 && land[1] === phone.width * 2, `${s.size[0]} x ${s.size[1]}, ${land[0]} x ${land[1]} pixels`);
  await shot('09-landscape.png');
  await page.setViewportSize(phone);
  await waitFor('the portrait layout', (t) => t.design.orientation === 'portrait' && t.size[0] === 720);

  // The phone's back button (the browser's history back) is the back request: twice goes
  // to the main menu, and the notice names that button. Escape is the back request too,
  // and then the notice names Escape: twice on the main menu leaves the game, and the page
  // says goodbye instead of leaving a dead canvas.
  await browserBack();
  s = await state();
  const backNotice = s.guard.text;
  await browserBack();
  s = await waitFor('the main menu', (t) => t.screen === 'Main');
  check('the phone\'s back button twice goes back to the main menu, its notice naming it',
        s.screen === 'Main' && backNotice === 'press back again for the main menu', `notice "${backNotice}"`);
  await frames(70); // the guard's second runs out
  await page.keyboard.press('Escape');
  await frames(2);
  const escNotice = (await state()).guard.text;
  await shot('10-leave-notice.png');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#end:not([hidden])', { timeout: 10000 });
  check('Escape twice on the main menu leaves, its notice naming Escape', escNotice === 'press Esc again to leave the game',
        `notice "${escNotice}"`);
  check('leaving from the main menu says thanks for playing',
        await peek("document.getElementById('end').textContent.includes('Thanks for playing') && document.activeElement === document.getElementById('again')"));
  await frames(3);
  check('after the goodbye the back button is the browser\'s again', (await peek('history.state')) === null,
        JSON.stringify(await peek('history.state')));
  await shot('11-thanks.png');

  // A player whose browser asks for German meets the game in German from the first screen,
  // and the page's own words in German too: a failure message, the loading line, the
  // goodbye. The goodbye follows the game when the player chooses another language there.
  const german = await launch({
    viewport: phone, hasTouch: true, isMobile: true, deviceScaleFactor: 2, locale: 'de-DE', args: ['--lang=de-DE'],
  });
  const pageWords = `(() => {
    const text = (id) => document.getElementById(id).innerText;
    return { lang: document.documentElement.lang, title: text('trouble-title'), text: text('trouble-text'),
             retry: document.getElementById('retry').hidden ? null : text('retry'),
             end: [text('end-title'), text('end-text'), text('again')] };
  })()`;
  try {
    const germanPage = async () => {
      page = await german.context.newPage();
      page.on('pageerror', (e) => problems.push(`page error in German: ${e.message}`));
      cdp = await german.context.newCDPSession(page);
    };
    // The code missing, before the game ever ran here (no offline copy answers for it).
    await germanPage();
    await page.route('**/*.wasm', (route) => route.fulfill({ status: 404, body: 'not found' }));
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('#trouble:not([hidden])', { timeout: 10000 });
    let w = await peek(pageWords);
    check('a browser in German gets the message for the missing code in German',
          w.lang === 'de' && w.title === 'Velmo\u00a0Pilvex wurde nicht geladen' && /Prüfe die Verbindung/.test(w.text) &&
          w.retry === 'Noch mal versuchen', JSON.stringify(w));
    await page.screenshot({ path: path.join(shots, '11c-german-code-missing.png') });
    await page.close();
    // The same with the German words held up on the way: the message comes all the same, in
    // English, after a short wait.
    await germanPage();
    await page.route('**/*.wasm', (route) => route.fulfill({ status: 404, body: 'not found' }));
    await page.route('**/texts-*.json', () => {});  // never answered
    const asked = Date.now();
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('#trouble:not([hidden])', { timeout: 10000 });
    const waited = Date.now() - asked;
    w = await peek(pageWords);
    check('without its German words the page still says what went wrong, in English, soon',
          w.lang === 'en' && w.title === 'Velmo\u00a0Pilvex did not load' && w.retry === 'Try again' && waited < 5000,
          `after ${waited} ms: ${JSON.stringify(w)}`);
    await page.close();
    // Without WebAssembly, and nothing else to be had: the page's own German stands.
    await germanPage();
    await page.addInitScript(() => {
      delete window.WebAssembly;
    });
    const others = [];
    await page.route('**/*', (route) => {
      const p = new URL(route.request().url()).pathname;
      if (p === '/') return route.continue();
      others.push(p);
      return route.abort();
    });
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForSelector('#trouble:not([hidden])', { timeout: 10000 });
    w = await peek(pageWords);
    check('without WebAssembly a German browser is told so in German by the page alone',
          w.lang === 'de' && w.title === 'Velmo\u00a0Pilvex kann hier nicht starten' && /fehlt WebAssembly/.test(w.text) && w.retry === null,
          `${JSON.stringify(w)}; it asked for ${others.join(' ') || 'nothing'} besides the page`);
    await page.close();

    await germanPage();
    await page.goto(server.url, { waitUntil: 'load' });
    await firstFrame();
    s = await state();
    check('a browser in German gets the game in German', s.language.code === 'de' && s.language.from === 'system',
          `${await peek('JSON.stringify(navigator.languages)')}: ${JSON.stringify(s.language)}`);
    const loadingLine = await peek(`[document.documentElement.lang, document.getElementById('loading-text').textContent,
                                     document.getElementById('progress').getAttribute('aria-label')]`);
    check('the page loaded the game in German', loadingLine.join(' | ') === 'de | Wird geladen… 100 % | Das Spiel wird geladen',
          loadingLine.join(' | '));
    // The page picks its language by the game's rule: the first of the player's languages
    // the game speaks, a country it has no words for taking its language's.
    const picks = [
      [['de-DE'], 'de'], [['de-CH'], 'de'], [['pt-PT'], 'pt-BR'], [['pt'], 'pt-BR'], [['pt_BR.UTF-8'], 'pt-BR'],
      [['PT-br'], 'pt-BR'], [['en-US', 'de'], 'en'], [['ja', 'fr-CA', 'de-CH'], 'fr'], [['zh-Hant-TW', 'ko'], 'en'],
      [[], 'en'], [['C', 'it'], 'it'], [['C.UTF-8'], 'en'], [['x-klingon', 'ru'], 'ru'], [['de__DE', 'nl-BE'], 'nl'],
      [['sr_RS@latin', 'pl_PL'], 'pl'], [['deutsch', 'es-419'], 'es'], [['1a', 'de DE', 'd', '_DE'], 'en'],
    ];
    const picked = await peek(`${JSON.stringify(picks.map(([wanted]) => wanted))}.map((w) => Module.velmoPickLanguage(w))`);
    const wrong = picks.map(([wanted, want], i) => (picked[i] === want ? null : `[${wanted.join(', ')}]: ${picked[i]}, not ${want}`))
      .filter((x) => x);
    check('the page picks its language by the game\'s rule', wrong.length === 0, wrong.join('; '));
    await tap('jugar');
    s = await waitFor('the colour sets', (t) => t.screen === 'Colores');
    await shot('11a-german-colour-sets.png');
    await page.keyboard.press('Escape');
    await frames(2);
    s = await state();
    check('its notices speak German while its state stays English',
          s.guard.shown === 'noch einmal Esc fürs Hauptmenü' && s.guard.text === 'press Esc again for the main menu', JSON.stringify(s.guard));
    await shot('11b-german-notice.png');
    // Escape again: the main menu, still armed; once more leaves the game.
    const leave = async (what) => {
      await page.keyboard.press('Escape');
      await frames(2);
      if ((await state()).screen !== 'Main') throw new Error(`Escape did not reach the main menu ${what}`);
      await page.keyboard.press('Escape');
      await page.waitForSelector('#end:not([hidden])', { timeout: 10000 });
      return peek(pageWords);
    };
    w = await leave('in German');
    check('the goodbye in German', w.lang === 'de' && w.end.join(' | ') === 'Danke fürs Spielen! | ' +
          'Deine Sterne sind in diesem Browser gespeichert. Komm jederzeit wieder. | Noch mal spielen', w.end.join(' | '));
    await shot('11d-german-thanks.png');
    // Played again, the player chooses French on the main menu: the goodbye is French then.
    await Promise.all([page.waitForEvent('load'), page.click('#again')]);
    await firstFrame();
    await tap('language');
    await waitFor('the languages', (t) => t.screen === 'Languages');
    await tap('fr');
    s = await waitFor('the main menu in French', (t) => t.screen === 'Main' && t.language.code === 'fr');
    await frames(70);  // the back guard is not armed
    w = await leave('in French');
    check('the goodbye follows the language chosen in the game', w.lang === 'fr' && w.end[0] === 'Merci d’avoir joué\u00a0!' &&
          w.end[2] === 'Rejouer', `${s.language.code} from ${s.language.from}: ${w.lang}: ${w.end.join(' | ')}`);
  } finally {
    await german.close();
  }
  // ---- at home on a phone: a notch at the top and a home indicator at the bottom
  // (emulated safe-area insets); nothing tappable or written lies under either.
  const notched = await browser.context.newPage();
  const notchedCdp = await browser.context.newCDPSession(notched);
  await notchedCdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34 } });
  tabs.push(notched);
  ({ page, cdp } = { page: notched, cdp: notchedCdp });
  await page.goto(server.url, { waitUntil: 'load' });
  await firstFrame();
  const under = [];
  let safe = null;
  for (const [screen, next] of [['Main', 'jugar'], ['Colores', 'rainbow'], ['SubLevel', '1'], ['Game', null]]) {
    await waitFor(`the screen ${screen}`, (t) => t.screen === screen);
    await frames(10);
    const l = await layout();
    safe = l.safe;
    under.push(...outsideSafe(l).map((o) => `${screen}: ${o}`));
    if (next) await tap(next);
  }
  await shot('12-notch-game.png');
  // The notch is 47 CSS pixels of 390 across: 86.8 logical pixels of 720.
  check('the safe-area insets reach the game', Math.abs(safe[1] - (47 * 720) / phone.width) < 0.5 &&
        Math.abs(safe[3] - (34 * 720) / phone.width) < 0.5, safe.map((v) => v.toFixed(1)).join(', '));
  check('nothing tappable or written lies under the notch or the home indicator', under.length === 0, under.slice(0, 6).join('; '));
  await notched.close();
  tabs.splice(tabs.indexOf(notched), 1);

  // ---- the daily picture of a given day, as everyone has it on that day, in a tab of its own
  const day = '2027-01-05';
  const dailyTab = await browser.context.newPage();
  tabs.push(dailyTab);
  page = dailyTab;
  cdp = await browser.context.newCDPSession(dailyTab);
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`console error in the daily tab: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error in the daily tab: ${e.message}`));
  await page.goto(`${server.url}?date=${day}`, { waitUntil: 'load' });
  await firstFrame();
  const starsBefore = JSON.stringify((await state()).global.estrellas);
  await tap('daily');
  s = await state();
  check('a tap on the daily picture opens its screen for that day', s.screen === 'Daily' && s.daily.today === day &&
        s.daily_screen.date === '5 January 2027', `${s.screen}, ${s.daily && s.daily.today}`);
  await shot('14-daily.png');
  await tap('play');
  s = await waitFor('the daily board', (t) => t.screen === 'Game');
  const seen = (t) => JSON.stringify([t.board.squares.map((q) => [q.cell, q.color]), t.tray.balls.map((b) => b.color),
                                      t.global.nivel_select]);
  const webBoard = seen(s);
  if (native && existsSync(native)) {
    const data = mkdtempSync(path.join(os.tmpdir(), 'velmo-native-'));
    const run = spawnSync(native, ['--headless', '--script', '-', '--date', day, '--data-dir', data], {
      input: 'tap daily\ntap play\nstate\n',
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_RENDER_DRIVER: 'software', SDL_AUDIODRIVER: 'dummy' },
      encoding: 'utf8',
    });
    rmSync(data, { recursive: true, force: true });
    const desktop = run.status === 0 ? JSON.parse(run.stdout.trim().split('\n').pop()) : null;
    check('the daily board is the desktop\'s board of that day, square by square and ball by ball',
          desktop && seen(desktop) === webBoard, desktop ? `${s.global.nivel_select.color} ${s.global.nivel_select.subnivel}` : run.stderr);
  } else {
    console.log('web game: the daily board is not compared with the desktop\'s (no native game given)');
  }
  // Upright, a board cell is this many CSS pixels; on its side at least as many.
  const cellCss = async (t) => (t.board.offset * (await peek('Module.canvas.getBoundingClientRect().width'))) / t.size[0];
  const upright = await cellCss(s);
  await page.setViewportSize({ width: phone.height, height: phone.width });
  s = await waitFor('the landscape layout', (t) => t.design.orientation === 'landscape');
  const sideways = await cellCss(s);
  const boardRight = s.board.x_start + 8 * s.board.offset;
  check('on its side the tray stands beside the board', s.tray.balls.length > 0 && s.tray.balls.every((b) => b.center[0] > boardRight),
        `${s.tray.balls.length} balls right of ${Math.round(boardRight)}`);
  check('on its side a board cell is as large as upright', sideways >= upright - 0.05,
        `${upright.toFixed(1)} CSS px upright, ${sideways.toFixed(1)} on its side`);
  await shot('15-daily-board-on-its-side.png');
  const dailyDrops = await playLevel(0, '16-daily-first-drop.png');
  s = await waitFor('the daily results', (t) => t.screen === 'Perder' && t.perder.siguiente, 20000);
  check('the daily board is played by touch on its side', dailyDrops > 0 && s.daily.result !== null && s.perder.label === 'daily',
        `${dailyDrops} drops, ${JSON.stringify(s.daily.result)}`);
  check('the daily board leaves the stars table as it was', JSON.stringify(s.global.estrellas) === starsBefore);
  await shot('17-daily-results-on-its-side.png');
  await tap('siguiente');
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: server.url });
  await tap('copy');
  s = await state();
  const copied = await peek('Module.copiedText || ""');
  const pasted = await peek('navigator.clipboard.readText().catch((e) => "no clipboard: " + e)');
  check('"copy result" puts the day\'s result on the clipboard as one line',
        s.daily_screen.note === 'copied' && copied.startsWith(`Velmo Pilvex, daily picture of ${day}: `) && !copied.includes('\n') &&
        pasted === copied, `${s.daily_screen.note}: ${pasted}`);
  check('the streak is on the daily screen', s.daily_screen.streak === 'days in a row: 1', s.daily_screen.streak);
  await shot('18-daily-copied-on-its-side.png');
  await dailyTab.close();
  tabs.splice(tabs.indexOf(dailyTab), 1);

  // ---- offline: with the server stopped, the game starts from its offline copy, on a
  // reload and in the browser started again on the same profile, with its progress.
  const { port } = server;
  await server.close();
  const offlineStart = async (what) => {
    await firstFrame();
    const t = await state();
    return check(`${what}: the game starts with the server stopped, its gold kept`,
                 t.screen === 'Main' && t.global.estrellas[0][0] === 3 && (await peek('Module.build')) === built.build,
                 `${t.screen}, rainbow 1 at ${t.global.estrellas[0][0]}`);
  };
  const lastTab = await browser.context.newPage();
  tabs.push(lastTab);
  page = lastTab;
  cdp = await browser.context.newCDPSession(lastTab);
  await page.goto(server.url, { waitUntil: 'load' });
  await offlineStart('a new tab');
  await page.reload({ waitUntil: 'load' });
  await offlineStart('a reload');
  await browser.close();
  tabs.length = 0;
  browser = await launch(phoneBrowser);
  await open();
  await offlineStart('the browser started again');

  // ---- a new build: the next visit runs it, its script with its own code, and its
  // offline copy replaces the old one.
  const other = await makeOtherBuild(dir, path.join(shots, 'other-build'));
  server = await serve(other.site, port);
  await page.reload({ waitUntil: 'load' });
  await firstFrame();
  const ran = await peek(`({
    build: Module.build, script: velmoScriptBuild,
    loaded: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname.slice(1)).filter((n) => /\.(js|wasm)$/.test(n)),
  })`);
  const mixed = ran.loaded.filter((n) => n === built.script || n === built.wasm);
  check('the next visit runs the new build, its script with its own code',
        ran.build === other.build && ran.script === other.build && ran.loaded.includes(other.wasm) && ran.loaded.includes(other.script) &&
        mixed.length === 0, JSON.stringify(ran));
  await offlineCopy(other.build);
  await server.close();
  await page.reload({ waitUntil: 'load' });
  await firstFrame();
  check('then offline it is the new build that starts', (await peek('Module.build')) === other.build && (await state()).screen === 'Main');
  await shot('13-new-build-offline.png');
} catch (e) {
  problems.push(e.stack || e.message);
} finally {
  await browser.close();
  await server.close().catch(() => {});
  await rm(profile, { recursive: true, force: true });
}

// ---- failures in plain words: without WebGL, with the code missing or broken, without
// WebAssembly (a browser of their own: no 3D APIs, no offline worker).
try {
  const failures = await failurePaths(path.join(dir, 'site'), shots, phone);
  for (const [name, ok, detail] of failures) check(name, ok, detail);
} catch (e) {
  problems.push(e.stack || e.message);
}

for (const p of problems) console.log(`web game: ${p}`);
if (problems.length) failed++;
const r = (v) => (typeof v === 'number' ? Math.round(v * 10) / 10 : v);
console.log(`web game: page load to first frame ${r(figures.firstFrameMs)} ms; while dragging (${figures.dragFrames} frames) ` +
            `a frame's work ${r(figures.stepMsMedian)} ms median, ${r(figures.stepMsP95)} ms 95th percentile, ${r(figures.stepMsMax)} ms most; ` +
            `frames ${r(figures.frameGapMsMedian)} ms apart median, ${r(figures.frameGapMsP95)} ms 95th percentile`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
