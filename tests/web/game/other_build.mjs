// Another build of the web version for the update check: the same game made into a site
// again by web/package.mjs under another build name, so that its page, script and code all
// differ from the build's own (the code carries its build's name).
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

// Makes it in `out`/site from the build folder `dir`; resolves to what its SITE.json says,
// with `site` the folder to serve.
export async function makeOtherBuild(dir, out) {
  const site = path.join(out, 'site');
  const own = JSON.parse(await readFile(path.join(dir, 'site.json'), 'utf8'));
  await promisify(execFile)(process.execPath, [
    path.join(repo, 'web/package.mjs'),
    '--out', site,
    '--js', path.join(dir, 'velmo-pilvex.js'),
    '--wasm', path.join(dir, 'velmo-pilvex.wasm'),
    '--templates', path.join(repo, 'web'),
    '--icons', path.join(dir, 'web-icons'),
    '--texts', path.join(dir, 'web-texts'),
    '--stamp', `${own.build}-next`,
  ]);
  return { site, ...JSON.parse(await readFile(`${site}.json`, 'utf8')) };
}
