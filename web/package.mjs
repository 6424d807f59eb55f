// Makes the web version's site from the linked game (velmo-pilvex.js and .wasm), the page's
// templates, the painted icons and the tables of the page's own texts: every file that can
// be cached for good named after its content, the page, its manifest and the offline worker
// naming those, and .br and .gz copies beside what compresses. Node's own modules only. The
// build runs it after linking.
//   node package.mjs --out SITE --js FILE --wasm FILE --templates DIR --icons DIR --texts DIR [--stamp TEXT]
// --texts holds the translations tool's table of each language (CODE.json, en.json the
// English texts it was given): the page's words (DIR of --templates, texts.mjs) in them.
// --stamp names the build (by default a hash of everything that goes into it). The list of
// what was written, with sizes, goes to SITE.json beside the site.
import { createHash } from 'node:crypto';
import { mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const args = {};
for (let i = 2; i < process.argv.length; i += 2) {
  const key = process.argv[i];
  const value = process.argv[i + 1];
  if (!key.startsWith('--') || value === undefined) {
    console.error(`package.mjs: expected --NAME VALUE pairs, got '${key}'`);
    process.exit(2);
  }
  args[key.slice(2)] = value;
}
for (const need of ['out', 'js', 'wasm', 'templates', 'icons', 'texts']) {
  if (!args[need]) {
    console.error(`package.mjs: --${need} is missing`);
    process.exit(2);
  }
}

const hash = (...parts) => {
  const h = createHash('sha256');
  for (const p of parts) h.update(p);
  return h.digest('hex');
};
const read = (file) => readFileSync(file);
const template = (name) => read(path.join(args.templates, name)).toString('utf8');
const icon = (name) => read(path.join(args.icons, name));

const js = read(args.js);
const wasm = read(args.wasm);
const templates = ['index.html', 'sw.js', 'manifest.webmanifest'].map(template);
const iconNames = ['16.png', '32.png', '48.png', '192.png', '512.png', 'maskable-512.png', 'apple-180.png'];
const icons = Object.fromEntries(iconNames.map((n) => [n, icon(n)]));
const pageWords = await words();
const stamp = args.stamp || hash(js, wasm, ...templates, ...Object.values(icons), JSON.stringify(pageWords)).slice(0, 12);
if (!/^[A-Za-z0-9._-]{1,40}$/.test(stamp)) {
  console.error(`package.mjs: a build's name is letters, digits, '.', '_' and '-': '${stamp}'`);
  process.exit(2);
}

// The page's own words: every text of texts.mjs by its name, in English and in each
// language that translates it. What the page shows at once it holds itself, in every
// language; the rest comes in a table of the player's language.
async function words() {
  const list = await import(pathToFileURL(path.resolve(args.templates, 'texts.mjs')).href);
  const all = { ...list.kAtOnce, ...list.kLater };
  const fail = (what) => {
    console.error(`package.mjs: ${what}`);
    process.exit(1);
  };
  for (const [name, t] of Object.entries(all))
    if (!t || t.context !== 'web page' || typeof t.english !== 'string') fail(`texts.mjs: '${name}' is no text("web page", "...")`);
  const english = Object.fromEntries(Object.entries(all).map(([name, t]) => [name, t.english]));
  const table = (code) => JSON.parse(read(path.join(args.texts, `${code}.json`)).toString('utf8'));
  // The translators were given exactly these texts (xgettext read them all).
  const given = Object.keys(table('en'));
  const asked = Object.values(english);
  const notGiven = asked.filter((t) => !given.includes(t));
  const notAsked = given.filter((t) => !asked.includes(t));
  if (notGiven.length || notAsked.length)
    fail(`the translators' template and texts.mjs differ: not in the template ${JSON.stringify(notGiven)}, ` +
         `not in texts.mjs ${JSON.stringify(notAsked)} (is the build up to date?)`);
  const codes = readdirSync(args.texts).filter((n) => n.endsWith('.json')).map((n) => n.slice(0, -5)).filter((c) => c !== 'en').sort();
  const out = { languages: ['en', ...codes], english, atOnce: {}, later: {} };
  for (const code of codes) {
    const translated = table(code);
    const of = (names) => Object.fromEntries(names.filter((n) => english[n] in translated).map((n) => [n, translated[english[n]]]));
    out.atOnce[code] = of(Object.keys(list.kAtOnce));
    out.later[code] = of(Object.keys(list.kLater));
  }
  return out;
}

// A custom section at the end of the code names its build (the engine skips such sections).
function withBuildSection(code, text) {
  const leb = (n) => {
    const out = [];
    do {
      let b = n & 0x7f;
      n >>>= 7;
      if (n) b |= 0x80;
      out.push(b);
    } while (n);
    return Buffer.from(out);
  };
  const name = Buffer.from('velmo-build');
  const body = Buffer.concat([leb(name.length), name, Buffer.from(text)]);
  return Buffer.concat([code, Buffer.from([0]), leb(body.length), body]);
}

const files = new Map();  // name in the site -> bytes
const named = (base, ext, bytes) => {
  const name = `${base}.${hash(bytes).slice(0, 10)}${ext}`;
  files.set(name, bytes);
  return name;
};
// The script says which build it belongs to, so the page never runs another build's.
const script = named('velmo-pilvex', '.js', Buffer.concat([Buffer.from(`var velmoScriptBuild=${JSON.stringify(stamp)};\n`), js]));
const code = named('velmo-pilvex', '.wasm', withBuildSection(wasm, stamp));
const icon192 = named('icon-192', '.png', icons['192.png']);
const icon512 = named('icon-512', '.png', icons['512.png']);
const maskable = named('icon-maskable-512', '.png', icons['maskable-512.png']);
const apple = named('apple-touch-icon', '.png', icons['apple-180.png']);
const favicon = named('favicon-32', '.png', icons['32.png']);

// favicon.ico at the root, for browsers that ask for it whatever the page says: PNGs in an
// icon file's directory.
function ico(pngs) {
  const head = Buffer.alloc(6 + 16 * pngs.length);
  head.writeUInt16LE(0, 0);
  head.writeUInt16LE(1, 2);
  head.writeUInt16LE(pngs.length, 4);
  let offset = head.length;
  pngs.forEach(([size, png], i) => {
    const at = 6 + 16 * i;
    head.writeUInt8(size >= 256 ? 0 : size, at);
    head.writeUInt8(size >= 256 ? 0 : size, at + 1);
    head.writeUInt16LE(1, at + 4);
    head.writeUInt16LE(32, at + 6);
    head.writeUInt32LE(png.length, at + 8);
    head.writeUInt32LE(offset, at + 12);
    offset += png.length;
  });
  return Buffer.concat([head, ...pngs.map(([, png]) => png)]);
}
files.set('favicon.ico', ico([[16, icons['16.png']], [32, icons['32.png']], [48, icons['48.png']]]));

const fill = (text, values) =>
  text.replace(/\{\{([A-Z0-9_]+)\}\}/g, (all, key) => {
    if (!(key in values)) throw new Error(`no value for ${all}`);
    return values[key];
  });
// One table a language of what the page shows later (none for English, which the page holds).
const wordFiles = Object.fromEntries(
  Object.entries(pageWords.later).map(([code, t]) => [code, named(`texts-${code}`, '.json', Buffer.from(JSON.stringify(t)))]));
// A value for the page's script: JSON that cannot end the script element early.
const inScript = (value) => JSON.stringify(value).replace(/</g, '\\u003c').replace(/\u2028/g, '\\u2028').replace(/\u2029/g, '\\u2029');

const [pageTemplate, workerTemplate, manifestTemplate] = templates;
files.set('manifest.webmanifest', Buffer.from(fill(manifestTemplate, { ICON_192: icon192, ICON_512: icon512, ICON_MASKABLE: maskable })));
files.set('index.html', Buffer.from(fill(pageTemplate, {
  BUILD: stamp,
  SCRIPT: script,
  WASM: code,
  WASM_BYTES: String(files.get(code).length),
  FAVICON: favicon,
  APPLE_ICON: apple,
  WORDS: inScript({ languages: pageWords.languages, english: pageWords.english, atOnce: pageWords.atOnce, files: wordFiles }),
})));
// The page's words of every language too: the player may choose another one in the game.
const precache = ['./', 'manifest.webmanifest', script, code, favicon, icon192, 'favicon.ico', ...Object.values(wordFiles)];
const all = [...files.keys()].filter((n) => n !== 'index.html');
files.set('sw.js', Buffer.from(fill(workerTemplate, {
  BUILD: stamp,
  PRECACHE: JSON.stringify(precache),
  FILES: JSON.stringify(all),
})));

// Precompressed copies of what compresses (not the PNGs), kept where they are smaller.
const compressible = /\.(html|js|wasm|webmanifest|json|css|svg)$/;
const out = path.resolve(args.out);
rmSync(out, { recursive: true, force: true });
mkdirSync(out, { recursive: true });
const list = [];
for (const [name, bytes] of [...files.entries()].sort()) {
  writeFileSync(path.join(out, name), bytes);
  const entry = { name, bytes: bytes.length };
  if (compressible.test(name)) {
    const br = brotliCompressSync(bytes, {
      params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    });
    const gz = gzipSync(bytes, { level: 9 });
    if (br.length < bytes.length) {
      writeFileSync(path.join(out, `${name}.br`), br);
      entry.br = br.length;
    }
    if (gz.length < bytes.length) {
      writeFileSync(path.join(out, `${name}.gz`), gz);
      entry.gz = gz.length;
    }
  }
  list.push(entry);
}
writeFileSync(`${out}.json`, JSON.stringify({ build: stamp, script, wasm: code, precache, files: list }, null, 1) + '\n');
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const w = list.find((e) => e.name === code);
console.log(`web: site of build ${stamp} in ${out}: the code ${kib(w.bytes)}, ${kib(w.br)} brotli, ${kib(w.gz)} gzip`);
