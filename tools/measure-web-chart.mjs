// How long the web page's first chart takes (the one-time data load, tally
// and chart after its last key), the median of RUNS fresh page loads; and
// how much of it comes before the page paints the chart, which the native
// replay does not do. Set it beside native `taskset -c 0 korvanda-replay
// Enter 5 1` minus `Enter 5`.
//   node --experimental-websocket tools/measure-web-chart.mjs SITE CHROMIUM [RUNS]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { launchChromium, press, pressesOf } from '../tests/web/cdp.mjs';

const [site, chromium] = process.argv.slice(2, 4).map((a) => path.resolve(a));
const runs = Number(process.argv[4] ?? 7);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const rel = new URL(req.url, 'http://x').pathname;
  const file = path.join(site, rel === '/' ? 'index.html' : rel);
  if (rel.includes('..') || !fs.existsSync(file)) return res.writeHead(404).end();
  // As a static host answers: with the file's time, and "not modified" when
  // the browser has it, so the browser keeps the compiled program as it
  // would for a visitor coming back.
  const modified = fs.statSync(file).mtime.toUTCString();
  if (req.headers['if-modified-since'] === modified) return res.writeHead(304).end();
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream', 'Last-Modified': modified,
    'Cache-Control': 'no-cache' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const { session: s, close } = await launchChromium(chromium);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));
async function settle() {
  for (let calm = 0; calm < 2; await pause(20)) {
    calm = (await s.eval('typeof korvandaPage === "object" && korvandaPage.waiting()')) === true ? calm + 1 : 0;
  }
}
await s.send('Page.enable');
const times = [];
const unpainted = [];  // to where the page's painting of the chart begins
// A first page, not counted, writes the derived files.
for (let i = -1; i < runs; ++i) {
  const loaded = s.once('Page.loadEventFired');
  await s.send('Page.navigate', { url: `http://127.0.0.1:${server.address().port}/?seed=7` });
  await loaded;
  await settle();
  for (const arg of ['Enter', '5', '1']) {
    for (const k of pressesOf(arg)) await press(s, k);
    await settle();
  }
  if (i >= 0) {
    times.push(await s.eval('korvandaPage.waitAtMs - korvandaPage.keyAtMs'));
    unpainted.push(await s.eval('korvandaPage.drawnFromMs - korvandaPage.keyAtMs'));
  }
  // The folder kept before the next page, so it finds the derived files
  // current, as every native start after the first does; and, after the
  // first page, settled, as a visitor's next visit finds them.
  await s.eval('new Promise((done) => korvandaPage.persist(done))');
  if (i < 0) await pause(3000);
}
await close();
server.close();
for (const [what, list] of [['first chart on the page', times], ['  of which before its painting', unpainted]]) {
  list.sort((a, b) => a - b);
  console.log(`${what}: median ${list[list.length >> 1].toFixed(1)} ms of ${runs} (${list.map((t) => t.toFixed(0)).join(' ')})`);
}
