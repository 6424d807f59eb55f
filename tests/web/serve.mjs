// Serves the web version's site on 127.0.0.1 until stopped, as a real web server should (see
// server.mjs).  Usage: node serve.mjs SITE_DIR [PORT]   (the site: build-web/site)
import { serve } from './server.mjs';

const [dir, port = '8080'] = process.argv.slice(2);
if (!dir || !/^\d+$/.test(port)) {
  console.error('usage: node serve.mjs SITE_DIR [PORT]');
  process.exit(2);
}
const server = await serve(dir, Number(port));
console.log(`serving ${dir} at ${server.url}`);
