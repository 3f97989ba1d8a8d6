// A small client of Chromium's DevTools protocol: headless Chromium started
// with a fresh profile, one page, commands answered by id, events awaited.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export async function launchChromium(binary, { width = 1300, height = 900 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'korvanda-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--mute-audio',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`, '--remote-debugging-port=0', 'about:blank'];
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');  // Chromium will not start as root otherwise
  const child = spawn(binary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const wsUrl = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + seen.slice(-400))), 30000);
    child.stderr.on('data', (d) => {
      seen += d;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`chromium exited (${code}): ${seen.slice(-400)}`)); });
  });
  const port = new URL(wsUrl).port;
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find((t) => t.type === 'page');
  const session = await Session.open(page.webSocketDebuggerUrl);
  const exited = new Promise((resolve) => child.once('exit', resolve));
  const close = async () => {
    session.close();
    child.kill();
    await exited;
    // Chromium's helper processes may still be writing there a moment longer.
    for (let i = 0; i < 50; ++i) {
      try {
        fs.rmSync(profile, { recursive: true, force: true });
        return;
      } catch {
        await new Promise((r) => setTimeout(r, 100));
      }
    }
  };
  return { session, close };
}

export class Session {
  static open(url) {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(url);
      ws.onopen = () => resolve(new Session(ws));
      ws.onerror = (e) => reject(new Error('cannot reach the DevTools socket: ' + e.message));
    });
  }

  constructor(ws) {
    this.ws = ws;
    this.next = 1;
    this.pending = new Map();
    this.listeners = [];
    ws.onmessage = (m) => {
      const msg = JSON.parse(m.data);
      if (msg.id !== undefined) {
        const p = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
        else p.resolve(msg.result);
      } else {
        this.listeners = this.listeners.filter((l) => !(l.method === msg.method && l.resolve(msg.params) !== false));
      }
    };
  }

  send(method, params = {}) {
    const id = this.next++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  once(method) {
    return new Promise((resolve) => this.listeners.push({ method, resolve }));
  }

  // The value of an expression in the page (awaited when it is a promise).
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`in the page: ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  close() { this.ws.close(); }
}

// What the keyboard sends for a key name of korvanda-replay's arguments.
const NAMED = {
  Enter: { key: 'Enter', code: 'Enter', vk: 13, text: '\r' },
  Esc: { key: 'Escape', code: 'Escape', vk: 27 },
  Space: { key: ' ', code: 'Space', vk: 32, text: ' ' },
  Backspace: { key: 'Backspace', code: 'Backspace', vk: 8 },
  Tab: { key: 'Tab', code: 'Tab', vk: 9 },
  F1: { key: 'F1', code: 'F1', vk: 112 },
  Up: { key: 'ArrowUp', code: 'ArrowUp', vk: 38 },
  Down: { key: 'ArrowDown', code: 'ArrowDown', vk: 40 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', vk: 37 },
  Right: { key: 'ArrowRight', code: 'ArrowRight', vk: 39 },
  PgUp: { key: 'PageUp', code: 'PageUp', vk: 33 },
  PgDn: { key: 'PageDown', code: 'PageDown', vk: 34 },
  Home: { key: 'Home', code: 'Home', vk: 36 },
  End: { key: 'End', code: 'End', vk: 35 },
};

// The key presses of one argument, as korvanda-replay reads it.
export function pressesOf(arg) {
  if (NAMED[arg]) return [NAMED[arg]];
  return [...arg].map((ch) => ({ key: ch, vk: ch.toUpperCase().charCodeAt(0), text: ch }));
}

export async function press(session, k) {
  const base = { key: k.key, code: k.code ?? '', windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk };
  await session.send('Input.dispatchKeyEvent', k.text ? { type: 'keyDown', text: k.text, ...base } : { type: 'rawKeyDown', ...base });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}
