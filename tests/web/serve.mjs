// Serves a built web folder on 127.0.0.1 until stopped.  Usage: node serve.mjs DIR [PORT]
import { serve } from './server.mjs';

const [dir, port = '8080'] = process.argv.slice(2);
if (!dir || !/^\d+$/.test(port)) {
  console.error('usage: node serve.mjs DIR [PORT]');
  process.exit(2);
}
const server = await serve(dir, Number(port));
console.log(`serving ${dir} at ${server.url}`);
