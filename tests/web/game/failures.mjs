// The web version where things go wrong, in a chromium of its own with the 3D APIs off
// (no WebGL) and no offline worker (so every load asks the server); and the progress bar
// on a slow network:
// - without WebGL the game draws in software at the page's full size, and a touch lands
//   where a button is drawn;
// - the game's code missing (404) or broken: a short message in the game's own words with
//   a button that tries again, which starts the game once the code is there;
// - without WebAssembly the page's own message stands, and no script is even fetched.
// Returns [name, ok, detail] for each check.
import path from 'node:path';
import { launch, serve } from '../browser.mjs';

export async function failurePaths(site, shots, phone) {
  const results = [];
  const check = (name, ok, detail = '') => results.push([name, !!ok, detail]);
  const server = await serve(site);
  const browser = await launch({
    viewport: phone,
    hasTouch: true,
    isMobile: true,
    deviceScaleFactor: 2,
    serviceWorkers: 'block',
    args: ['--disable-3d-apis'],
  });
  const pageErrors = [];
  const newPage = async () => {
    const page = await browser.context.newPage();
    page.on('pageerror', (e) => pageErrors.push(e.message));
    return { page, cdp: await browser.context.newCDPSession(page) };
  };
  const peek = async (cdp, expression) => {
    const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  };
  const waitFor = async (cdp, expression, what, ms = 30000) => {
    const end = Date.now() + ms;
    while (!(await peek(cdp, expression))) {
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  const started = '!!(window.Module && Module.times && Module.times.firstFrame)';
  const message = (cdp) => peek(cdp, `(() => {
    const t = document.getElementById('trouble'), retry = document.getElementById('retry');
    return { shown: !t.hidden, text: t.innerText, retry: !retry.hidden, focused: document.activeElement === retry };
  })()`);
  try {
    // ---- no WebGL
    {
      const { page, cdp } = await newPage();
      await page.goto(server.url, { waitUntil: 'load' });
      await waitFor(cdp, started, 'the first frame without WebGL');
      const drawn = await peek(cdp, `(() => {
        const c = Module.canvas, r = c.getBoundingClientRect(), ctx = Module.SDL2 && Module.SDL2.ctx;
        const at = (x, y) => (ctx ? Array.from(ctx.getImageData(x, y, 1, 1).data) : null);
        return { noWebGL: !!Module.velmoNoWebGL, pixels: [c.width, c.height], css: [r.width, r.height],
                 corner: at(c.width - 4, c.height - 4), middle: at(c.width >> 1, c.height >> 1) };
      })()`);
      const painted = (px) => px && px[3] === 255;
      check('without WebGL the game draws in software over the whole page',
            drawn.noWebGL && drawn.pixels[0] === drawn.css[0] && drawn.pixels[1] === drawn.css[1] &&
            painted(drawn.corner) && painted(drawn.middle), JSON.stringify(drawn));
      await page.screenshot({ path: path.join(shots, '20-no-webgl.png') });
      // A touch on "play", where it is drawn, opens the colour sets.
      const c = await peek(cdp, "JSON.parse(Module.ccall('velmo_center', 'string', ['string'], ['jugar']))");
      const p = { x: (c[0] * phone.width) / c[2], y: (c[1] * phone.height) / c[3] };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
      await new Promise((r) => setTimeout(r, 100));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      const end = Date.now() + 5000;
      let screen = null;
      while (Date.now() < end && screen !== 'Colores') {
        await new Promise((r) => setTimeout(r, 50));
        screen = (await peek(cdp, "JSON.parse(Module.ccall('velmo_state', 'string'))")).screen;
      }
      check('without WebGL a touch lands where the button is drawn', screen === 'Colores', screen);
      await page.close();
    }

    // ---- a slow network (no offline copy here): the bar shows the code's bytes as they come
    {
      const { page, cdp } = await newPage();
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });  // the pages before it fetched the code
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 8e6 / 8, uploadThroughput: 2e6 / 8 });
      await page.addInitScript(() => {
        window.barSeen = [];
        const look = setInterval(() => {
          const bar = document.getElementById('progress');
          if (!bar) return;
          if (window.barSeen[window.barSeen.length - 1] !== bar.value) window.barSeen.push(bar.value);
          if (window.Module && Module.times && Module.times.firstFrame) clearInterval(look);
        }, 25);
      });
      await page.goto(server.url, { waitUntil: 'load' });
      await waitFor(cdp, started, 'the first frame on a slow network');
      const seen = await peek(cdp, 'window.barSeen');
      const max = await peek(cdp, "document.getElementById('progress').max");
      const rising = seen.every((v, i) => i === 0 || v > seen[i - 1]);
      check('on a slow network the bar shows the code coming, in bytes of the whole',
            seen.length >= 4 && rising && seen[seen.length - 1] === max, `${seen.length} steps to ${seen[seen.length - 1]} of ${max}`);
      await page.close();
    }

    // ---- the code missing, or broken: a message in plain words and a way to try again
    for (const [what, answer, says] of [
      ['missing', { status: 404, body: 'not found' }, /could not be fetched/],
      ['broken', { status: 200, contentType: 'application/wasm', body: 'this is not the game' }, /came damaged/],
    ]) {
      const { page, cdp } = await newPage();
      await page.route('**/*.wasm', (route) => route.fulfill(answer));
      await page.goto(server.url, { waitUntil: 'load' });
      await waitFor(cdp, "!document.getElementById('trouble').hidden", `the message for the ${what} code`);
      const m = await message(cdp);
      check(`the game's code ${what}: a short message with a button to try again`,
            m.shown && m.retry && m.focused && /did not load/.test(m.text) && says.test(m.text) && !/wasm|abort|undefined|error/i.test(m.text) &&
            m.text.length < 200, JSON.stringify(m));
      await page.screenshot({ path: path.join(shots, `21-code-${what}.png`) });
      await page.unroute('**/*.wasm');
      await page.click('#retry');
      await waitFor(cdp, started, `the game after trying again (${what})`);
      check(`the game's code ${what}: trying again starts the game once it is there`,
            (await peek(cdp, "JSON.parse(Module.ccall('velmo_state', 'string')).screen")) === 'Main');
      await page.close();
    }

    // ---- no WebAssembly
    {
      const { page, cdp } = await newPage();
      await page.addInitScript(() => {
        delete window.WebAssembly;
      });
      const asked = [];
      page.on('request', (r) => asked.push(new URL(r.url()).pathname));
      await page.goto(server.url, { waitUntil: 'load' });
      await new Promise((r) => setTimeout(r, 500));
      const m = await message(cdp);
      check('without WebAssembly the page\'s own message stands, and no script is fetched',
            m.shown && !m.retry && /no WebAssembly/.test(m.text) && !asked.some((n) => /\.(js|wasm)$/.test(n)),
            `${JSON.stringify(m)}; asked for ${asked.join(' ')}`);
      await page.screenshot({ path: path.join(shots, '22-no-webassembly.png') });
      await page.close();
    }
    check('nothing went wrong in the pages beyond what they said', pageErrors.length === 0, pageErrors.join('; '));
  } finally {
    await browser.close();
    await server.close();
  }
  return results;
}
