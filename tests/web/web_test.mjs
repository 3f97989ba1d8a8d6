// The web page against korvanda-replay: each key sequence is pressed on the
// page in headless Chromium and its canvas compared pixel for pixel with
// `korvanda-replay --seed 7 --png` of the same keys. Then: the data files
// kept in the browser survive a reload and come back from Reset, a results
// file opened on the bar is imported as korvanda-import does, a print reaches the print dialog's page, an idle page
// does not wake, and how long the page takes to its main menu.
//   node --experimental-websocket web_test.mjs SITE REPLAY FILES CHROMIUM [SHOTS]
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, press, pressesOf } from './cdp.mjs';

const [site, replay, files, chromium, shots] = process.argv.slice(2).map((a) => a && path.resolve(a));
const SEED = 7;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'korvanda-web-'));
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
}

// The replay of keys in a fresh copy of the shipped files (with changes):
// its picture served as /expected/NAME.png, and its dump.
function replayOf(name, keys, { drova = null, ends = false } = {}) {
  const dir = path.join(work, 'run-' + name);
  fs.mkdirSync(dir);
  for (const f of fs.readdirSync(files)) fs.copyFileSync(path.join(files, f), path.join(dir, f));
  if (drova !== null) fs.writeFileSync(path.join(dir, 'Drova.TXT'), drova);
  const png = path.join(work, 'expected', name + '.png');
  const printed = path.join(dir, 'printed.txt');
  const run = spawnSync(replay, ['--seed', String(SEED), '--png', png, '--printer', printed, ...keys],
    { cwd: dir, encoding: 'utf8' });
  if (run.status !== (ends ? 1 : 0)) throw new Error(`korvanda-replay ${keys.join(' ')}: exit ${run.status}: ${run.stderr}`);
  // Its sounds as the page notes them: "FREQ MS".
  const sounds = run.stderr.split('\n').map((l) => /^(?:tone|beep) (\d+) (\d+)/.exec(l)).filter(Boolean)
    .map((m) => `${m[1]} ${m[2]}`);
  return { dump: run.stdout, sounds, printed: fs.existsSync(printed) ? fs.readFileSync(printed, 'utf8') : '' };
}

// The cursor of a text screen's dump: [row, col], or null when hidden.
function cursorOf(dump) {
  const m = /^cursor (\d+) (\d+) visible/m.exec(dump);
  return m && dump.startsWith('mode text') ? [Number(m[1]), Number(m[2])] : null;
}

const requested = new Set();  // every path the browser asked for
function serve() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png' };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    requested.add(url.pathname);
    const rel = decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname);
    const file = rel.startsWith('/expected/') ? path.join(work, rel) : path.join(site, rel);
    if (rel.includes('..') || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const sequences = [
  ['start', []],
  ['menu', ['Enter']],
  ['chart', ['Enter', '5', '1']],
  ['grid', ['Enter', '1']],
  ['overdue', ['Enter', '7']],
  ['viewer', ['Enter', '3', '1']],
  ['help', ['Enter', 'F1']],
];

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;
fs.mkdirSync(path.join(work, 'expected'));
const { session, close } = await launchChromium(chromium);
const s = session;
let exitCode = 1;
try {
  await s.send('Page.enable');
  await s.send('Runtime.enable');
  await s.send('Performance.enable');
  s.ws.addEventListener('message', (m) => {
    const msg = JSON.parse(m.data);
    if (msg.method === 'Runtime.exceptionThrown') console.log('page exception:', msg.params.exceptionDetails.exception?.description);
    if (msg.method === 'Page.javascriptDialogOpening') s.send('Page.handleJavaScriptDialog', { accept: true });
  });

  // Until the program waits for a key with none queued, twice in a row.
  async function settle(limitMs = 20000) {
    const until = Date.now() + limitMs;
    let calm = 0;
    while (calm < 2) {
      if (Date.now() > until) throw new Error('the page never came to a key wait');
      const st = await s.eval('typeof korvandaPage === "object" && (korvandaPage.endedWith ? "ended" : korvandaPage.waiting())');
      if (st === 'ended') throw new Error('the program ended: ' + JSON.stringify(await s.eval('korvandaPage.endedWith')));
      calm = st === true ? calm + 1 : 0;
      await new Promise((r) => setTimeout(r, 25));
    }
  }
  async function open(query = `?seed=${SEED}`) {
    const loaded = s.once('Page.loadEventFired');
    const started = Date.now();
    await s.send('Page.navigate', { url: base + query });
    await loaded;
    await settle();
    return Date.now() - started;
  }
  async function keys(list) {
    for (const arg of list) {
      for (const k of pressesOf(arg)) await press(s, k);
      await settle();
    }
  }
  async function compare(name, dump) {
    const result = await s.eval(`(async () => {
      const c = document.getElementById('screen');
      const got = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const blob = await (await fetch('/expected/${name}.png')).blob();
      const bmp = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      if (bmp.width !== c.width || bmp.height !== c.height) return { size: [c.width, c.height, bmp.width, bmp.height] };
      const o = new OffscreenCanvas(bmp.width, bmp.height).getContext('2d');
      o.drawImage(bmp, 0, 0);
      const want = o.getImageData(0, 0, bmp.width, bmp.height).data;
      let diff = 0, first = null;
      for (let y = 0; y < c.height; ++y) for (let x = 0; x < c.width; ++x) {
        const i = (y * c.width + x) * 4;
        if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) {
          if (first === null) first = [x, y, [got[i], got[i + 1], got[i + 2]], [want[i], want[i + 1], want[i + 2]]];
          ++diff;
        }
      }
      const cursors = [...document.querySelectorAll('#blinks .cursor')].map((d) => d.dataset.rect.split(' ').map(Number));
      return { size: [c.width, c.height], diff, first, cursors, picture: c.toDataURL('image/png') };
    })()`);
    if (shots && result.picture) {
      fs.mkdirSync(shots, { recursive: true });
      fs.writeFileSync(path.join(shots, name + '.png'), Buffer.from(result.picture.split(',')[1], 'base64'));
    }
    delete result.picture;
    const { cursors } = result;
    delete result.cursors;
    check(result.diff === 0, `${name}: the canvas is replay's picture`, JSON.stringify(result));
    // The cursor blinks over the canvas in its cell.
    const cur = cursorOf(dump);
    const inCell = (r) => cur && r[0] === (cur[1] - 1) * 8 && r[1] >= (cur[0] - 1) * 16 && r[1] + r[3] <= cur[0] * 16;
    check(cur === null ? cursors.length === 0 : cursors.length === 1 && inCell(cursors[0]),
      `${name}: the cursor is laid over its cell`, JSON.stringify({ cursor: cur, cursors }));
  }

  // The screens.
  let menuMs = 0, pictureMs = 0;
  for (const [name, list] of sequences) {
    const { dump } = replayOf(name, list);
    const loadMs = await open();
    const t0 = Date.now();
    await keys(list);
    if (name === 'menu') [pictureMs, menuMs] = [loadMs, loadMs + (Date.now() - t0)];
    if (name === 'chart') {
      const ms = await s.eval('korvandaPage.waitAtMs - korvandaPage.keyAtMs');
      console.log(`the one-time data load, tally and chart took ${ms.toFixed(1)} ms after the last key`);
    }
    await compare(name, dump);
  }
  console.log(`the page reached the main menu ${menuMs} ms after it was opened (the start picture at ${pictureMs} ms)`);

  // At 1280 x 900 the text screen shows at twice its size under the bar,
  // and the page's icon is the opening picture's drum, asked of no server.
  await s.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 900, deviceScaleFactor: 1, mobile: false });
  await open();
  const icon = await s.eval('document.querySelector(\'link[rel="icon"]\').href');
  check(icon.startsWith('data:image/png'), 'the page draws its icon from the opening picture', icon.slice(0, 30));
  await keys(['Enter']);
  const shown = await s.eval('(() => { const r = document.getElementById("screen").getBoundingClientRect(); return [r.width, r.height, r.bottom]; })()');
  check(shown[0] === 1280 && shown[1] === 800 && shown[2] <= 900, 'at 1280 x 900 the text screen is shown at 2x', JSON.stringify(shown));
  check(!requested.has('/favicon.ico'), 'the browser asks for no favicon.ico');
  await s.send('Emulation.clearDeviceMetricsOverride');

  // An idle page: no wake-up, next to no work.
  await open();
  await keys(['Enter']);
  if (shots) {
    const shot = await s.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(path.join(shots, 'page.png'), Buffer.from(shot.data, 'base64'));
  }
  const blinks = await s.eval('document.getElementById("screen") && korvandaPage.draws');
  const before = await s.send('Performance.getMetrics');
  await new Promise((r) => setTimeout(r, 1500));
  const after = await s.send('Performance.getMetrics');
  const metric = (m, n) => m.metrics.find((x) => x.name === n)?.value ?? 0;
  const busyMs = (metric(after, 'TaskDuration') - metric(before, 'TaskDuration')) * 1000;
  const draws = (await s.eval('korvandaPage.draws')) - blinks;
  check(draws === 0, 'an idle main menu draws nothing', `${draws} draws in 1.5 s`);
  console.log(`an idle main menu kept the page busy ${busyMs.toFixed(1)} ms in 1.5 s`);

  // Printing from the viewer reaches the print page with replay's lines.
  {
    const list = ['Enter', '3', '4', 'P', 'Enter'];
    const { printed } = replayOf('print', list);
    await open();
    await keys(list);
    const text = await s.eval('korvandaPage.printed.join("")');
    check(printed.length > 0 && text === printed, 'a print from the viewer holds the printed lines',
      `${text.length} characters, replay printed ${printed.length}`);
    const page = await s.eval('document.getElementById("print").contentDocument.body.textContent');
    check(page.trim() === printed.trim(), 'the print page shows them');
  }

  // The viewer's end tune through Web Audio.
  {
    const list = ['Enter', '3', '4', 'PgDn', 'PgDn'];
    const { sounds } = replayOf('tune', list);
    await open();
    await keys(list);
    const got = await s.eval('korvandaPage.sounds');
    check(sounds.length === 3 && JSON.stringify(got) === JSON.stringify(sounds), 'the end tune sounds as in the replay',
      JSON.stringify({ got, want: sounds }));
    check(await s.eval('korvandaPage.played') === 3, 'through Web Audio', String(await s.eval('korvandaPage.played')));
  }

  // The user's Drova.TXT survives a reload; Reset brings the shipped one back.
  {
    const shipped = fs.readFileSync(path.join(files, 'Drova.TXT'), 'latin1');
    const own = shipped.split(/\r?\n/).slice(0, 40).join('\r\n') + '\r\n';
    const grid = ['Enter', '1'];
    const ownGrid = replayOf('own-grid', grid, { drova: Buffer.from(own, 'latin1') });
    const shippedGrid = replayOf('shipped-grid', grid);
    await open();
    await s.eval(`new Promise((done) => {
      const fs = korvandaPage.fs;
      fs.writeFile(korvandaPage.folder + '/Drova.TXT', new Uint8Array(${JSON.stringify([...Buffer.from(own, 'latin1')])}));
      korvandaPage.persist(done);
    })`);
    await open();
    await keys(grid);
    await compare('own-grid', ownGrid.dump);
    await s.eval('window.confirm = () => true; document.getElementById("reset").click()');
    await s.once('Page.loadEventFired');
    await settle();
    const said = await s.eval('document.getElementById("status").textContent');
    check(said.includes('shipped'), 'Reset says what it did', said);
    await keys(grid);
    await compare('shipped-grid', shippedGrid.dump);
  }

  // Download hands over the two data files as the program's folder holds them.
  {
    await open();
    const into = path.join(work, 'downloads');
    fs.mkdirSync(into);
    await s.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: into });
    await s.eval('document.getElementById("download").click()');
    const want = ['Drova.TXT', 'PreDrova.TXT'];
    const done = () => want.every((f) => fs.existsSync(path.join(into, f)));
    for (let i = 0; i < 200 && !done(); ++i) await new Promise((r) => setTimeout(r, 25));
    for (const f of want) {
      const got = fs.existsSync(path.join(into, f)) ? fs.readFileSync(path.join(into, f)) : null;
      check(got !== null && got.equals(fs.readFileSync(path.join(files, f))), `Download gives ${f}`,
        got === null ? 'not downloaded' : `${got.length} bytes`);
    }
  }

  // A results file opened on the bar goes through korvanda-import's own
  // command: its drawings are in the grid, and still there after a reload.
  // A file with a refused row changes nothing and the bar shows why.
  {
    const importer = path.join(path.dirname(replay), 'korvanda-import');
    // What korvanda-import says of the same file in a copy of the shipped
    // files, and the Drova.TXT it leaves.
    function importNative(name, text, drova = null, options = []) {
      const dir = path.join(work, 'import-' + name);
      fs.mkdirSync(path.join(dir, 'data'), { recursive: true });
      for (const f of fs.readdirSync(files)) fs.copyFileSync(path.join(files, f), path.join(dir, 'data', f));
      if (drova !== null) fs.writeFileSync(path.join(dir, 'data', 'Drova.TXT'), drova);
      fs.writeFileSync(path.join(dir, name), text);
      const run = spawnSync(importer, ['--dir', 'data', ...options, '--', name], { cwd: dir, encoding: 'utf8' });
      // The page names its files without its folder, as a run in the data folder would.
      const said = (run.stdout + run.stderr).trim().replaceAll('data/Drova.TXT', 'Drova.TXT');
      return { status: run.status, said, drova: fs.readFileSync(path.join(dir, 'data', 'Drova.TXT')) };
    }
    async function openResults(name, text) {
      const file = path.join(work, name);
      fs.writeFileSync(file, text);
      const doc = await s.send('DOM.getDocument');
      const input = await s.send('DOM.querySelector', { nodeId: doc.root.nodeId, selector: '#import' });
      await s.send('DOM.setFileInputFiles', { nodeId: input.nodeId, files: [file] });
    }
    const status = () => s.eval('document.getElementById("status").textContent');
    const grid = ['Enter', '1'];

    const good = 'date,n1,n2,n3,n4,n5\n2023-06-16,3,8,14,27,33\n06/17/2023,38,2,30,9,11\n';
    const want = importNative('new.csv', good);
    const wantGrid = replayOf('imported-grid', grid, { drova: want.drova });
    await open();
    const reloaded = s.once('Page.loadEventFired');
    await openResults('new.csv', good);
    const late = new Promise((r) => setTimeout(r, 10000, 'late'));
    if (await Promise.race([reloaded, late]) === 'late') throw new Error('no reload after an import: ' + await status());
    await settle();
    check(want.status === 0 && (await status()) === want.said, 'an import says what korvanda-import says',
      JSON.stringify({ got: await status(), want: want.said }));
    await keys(grid);
    await compare('imported-grid', wantGrid.dump);
    await open();
    await keys(grid);
    await compare('imported-grid', wantGrid.dump);

    // Against the imported file now: the first row is there already.
    const bad = '2023-06-16,3,8,14,27,33\n2023-06-18,1,2,3,4,40\n';
    const refused = importNative('bad.csv', bad, want.drova);
    await open();
    await openResults('bad.csv', bad);
    let said = '';
    for (let i = 0; i < 200 && !/refused/.test(said); ++i) {
      await new Promise((r) => setTimeout(r, 25));
      said = await status();
    }
    // The page names its own control where the command line names an option.
    const onThePage = refused.said.replace('(--skip-bad writes', '("Write the good rows" writes');
    check(refused.status === 1 && said === onThePage && /^bad\.csv:2: /m.test(said),
      'a refused row is shown and nothing is written', JSON.stringify({ got: said, want: onThePage }));
    const kept = await s.eval(`Array.from(korvandaPage.fs.readFile(korvandaPage.folder + '/Drova.TXT'))`);
    check(Buffer.from(kept).equals(want.drova), 'Drova.TXT is as the first import left it');
    check(await s.eval('korvandaPage.waiting()'), 'the program goes on without a reload');

    // The bar's choices go with the file: a table whose dates fit either
    // order, read day first as chosen; a table of two drawings a day, refused
    // with the bar's controls named until a drawing is chosen.
    const choose = (order, drawing) => s.eval(`document.getElementById('date-order').value = ${JSON.stringify(order)};
      document.getElementById('drawing').value = ${JSON.stringify(drawing)}; true`);
    async function importReloading(name, text) {
      const loaded = s.once('Page.loadEventFired');
      await openResults(name, text);
      const slow = new Promise((r) => setTimeout(r, 10000, 'late'));
      if (await Promise.race([loaded, slow]) === 'late') throw new Error('no reload after ' + name + ': ' + await status());
      await settle();
      return status();
    }
    const dayFirst = 'Datum;Gewinnzahlen\n08/07/2023;01 02 03 04 05\n';
    const dayFirstWant = importNative('tag.csv', dayFirst, want.drova, ['--date-order', 'dmy']);
    await open();
    await choose('dmy', '');
    said = await importReloading('tag.csv', dayFirst);
    check(dayFirstWant.status === 0 && said === dayFirstWant.said && /8 July 2023/.test(said),
      'a day-first table is read day first as the bar chose', JSON.stringify({ got: said, want: dayFirstWant.said }));

    const twice = 'Draw Date,Evening Winning Numbers,Evening Bonus #,Midday Winning Numbers,Midday Bonus #\n' +
      '07/10/2023,01-02-03-04-05,6,07-08-09-10-11,12\n07/11/2023,13-14-15-16-17,18,19-20-21-22-23,24\n';
    await open();
    await choose('', '');
    await openResults('twice.csv', twice);
    said = '';
    for (let i = 0; i < 200 && !/refused/.test(said); ++i) {
      await new Promise((r) => setTimeout(r, 25));
      said = await status();
    }
    check(/Drawing: evening or Drawing: midday takes one/.test(said) && /"Write the good rows"/.test(said) &&
      !/--/.test(said), 'two drawings a day are refused naming the bar\'s controls', said);
    const middayWant = importNative('twice.csv', twice, dayFirstWant.drova, ['--drawing', 'midday']);
    await choose('', 'midday');
    said = await importReloading('twice.csv', twice);
    check(middayWant.status === 0 && said === middayWant.said && /2 added/.test(said),
      'the chosen drawing of two a day is imported', JSON.stringify({ got: said, want: middayWant.said }));
    const drova = await s.eval(`Array.from(korvandaPage.fs.readFile(korvandaPage.folder + '/Drova.TXT'))`);
    check(Buffer.from(drova).equals(middayWant.drova), 'Drova.TXT is as korvanda-import leaves it');
  }

  // Quitting ends the program on its last screen, and the bar says so.
  {
    const list = ['Enter', '8', 'x'];
    const { dump } = replayOf('quit', list, { ends: true });
    await open();
    for (const arg of list) for (const k of pressesOf(arg)) await press(s, k);
    let ended = null;
    for (let i = 0; i < 200 && ended === null; ++i) {
      ended = await s.eval('korvandaPage.endedWith');
      if (ended === null) await new Promise((r) => setTimeout(r, 25));
    }
    check(ended !== null && ended.status === 0 && ended.message === '', 'quitting ends the program', JSON.stringify(ended));
    await compare('quit', dump);
    const said = await s.eval('document.getElementById("status").textContent');
    check(said.includes('ended'), 'the bar says the program has ended', said);
  }

  // A seed that is no number is refused on the bar.
  {
    const loaded = s.once('Page.loadEventFired');
    await s.send('Page.navigate', { url: base + '?seed=x' });
    await loaded;
    let ended = null;
    for (let i = 0; i < 200 && ended === null; ++i) {
      ended = await s.eval('typeof korvandaPage === "object" ? korvandaPage.endedWith : null');
      if (ended === null) await new Promise((r) => setTimeout(r, 25));
    }
    check(ended !== null && ended.status === 2 && /seed/.test(ended.message), 'a bad seed is refused', JSON.stringify(ended));
  }
  exitCode = failed === 0 ? 0 : 1;
} catch (e) {
  console.log('FAIL', e.stack ?? e);
  failed++;
} finally {
  await close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? exitCode : 1);
