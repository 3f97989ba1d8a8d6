// How long the web page's first chart takes (the one-time data load, tally
// and chart after its last key), the median of RUNS fresh page loads; and
// how much of it comes before the page paints the chart, which the native
// replay does not do. Given REPLAY (korvanda-replay), each page is paired
// with the same chart natively on one core (`taskset -c 0 korvanda-replay
// Enter 5 1` minus `Enter 5`, the median of five, on the shipped files), run right after it, so
// the machine's slower and faster minutes fall on both; the median of the
// pairs' ratios is given too.
//   node --experimental-websocket tools/measure-web-chart.mjs SITE CHROMIUM [RUNS [REPLAY]]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, press, pressesOf } from '../tests/web/cdp.mjs';

const [site, chromium] = process.argv.slice(2, 4).map((a) => path.resolve(a));
const runs = Number(process.argv[4] ?? 7);
const replay = process.argv[5] ? path.resolve(process.argv[5]) : null;

const median = (list) => list.slice().sort((a, b) => a - b)[list.length >> 1];

// The native chart in ms, in a folder of the shipped files whose derived
// files the first start wrote.
let nativeDir = null;
function nativeChartMs() {
  const once = (keys) => {
    const start = process.hrtime.bigint();
    const r = spawnSync('taskset', ['-c', '0', replay, ...keys], { cwd: nativeDir, stdio: 'ignore' });
    if (r.status !== 0) throw new Error(`${replay} ${keys.join(' ')} failed (${r.status})`);
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  // A single difference of two starts varies much: the median of five.
  const charts = [];
  for (let k = 0; k < 5; ++k) {
    const menu = once(['Enter', '5']);
    charts.push(once(['Enter', '5', '1']) - menu);
  }
  return median(charts);
}
if (replay) {
  nativeDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvanda-native-'));
  const files = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'files');
  for (const f of fs.readdirSync(files)) fs.copyFileSync(path.join(files, f), path.join(nativeDir, f));
  nativeChartMs();
}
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
const natives = [];
const ratios = [];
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
    if (replay) {
      natives.push(nativeChartMs());
      ratios.push(times[times.length - 1] / natives[natives.length - 1]);
    }
  }
  // The folder kept before the next page, so it finds the derived files
  // current, as every native start after the first does; and, after the
  // first page, settled, as a visitor's next visit finds them.
  await s.eval('new Promise((done) => korvandaPage.persist(done))');
  if (i < 0) await pause(3000);
}
await close();
server.close();
if (nativeDir) fs.rmSync(nativeDir, { recursive: true, force: true });
for (const [what, list] of [['first chart on the page', times], ['  of which before its painting', unpainted]]) {
  console.log(`${what}: median ${median(list).toFixed(1)} ms of ${runs} (${list.map((t) => t.toFixed(0)).join(' ')})`);
}
if (replay) {
  console.log(`the same chart natively on one core: median ${median(natives).toFixed(2)} ms`);
  console.log(`page / native, pair by pair: median ${median(ratios).toFixed(2)} (${ratios.map((r) => r.toFixed(2)).join(' ')})`);
}
