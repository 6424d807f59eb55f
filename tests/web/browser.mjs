// What the browser tests share: Debian's chromium (the one on PATH, or $CHROMIUM) driven by
// playwright-core, never a browser of playwright's own, and a static file server on
// 127.0.0.1 for a built web folder (server.mjs).
import { chromium } from 'playwright-core';
import { accessSync, constants } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

export { serve } from './server.mjs';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir || '.', name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH (Debian: apt-get install chromium), or set CHROMIUM');
}

// A headless chromium with a fresh profile, which is removed again by close(); or with the
// profile folder given, which stays (a second launch on it is the same browser started
// again). Requests that leave this machine are refused, so a test can never reach the
// network: they all go to a proxy that is not there (the browser's own requests to
// 127.0.0.1 never take a proxy). Nothing is intercepted, so the browser's HTTP cache works
// as it does for a player. `args` are chromium switches on top of ours.
export async function launch({ viewport = { width: 640, height: 400 }, args = [], profile: kept, ...options } = {}) {
  const profile = kept || (await mkdtemp(path.join(os.tmpdir(), 'velmo-chromium-')));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    viewport,
    // Chromium refuses to start as root with its sandbox on; users keep theirs.
    chromiumSandbox: process.getuid?.() !== 0,
    args: [
      '--enable-unsafe-swiftshader', // software WebGL
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
      '--proxy-server=http://127.0.0.1:9',
      ...args,
    ],
    ...options,
  });
  return {
    context,
    async close() {
      await context.close();
      if (!kept) await rm(profile, { recursive: true, force: true });
    },
  };
}
