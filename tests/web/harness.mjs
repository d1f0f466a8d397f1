// What the page's tests share: a static server for build/web on loopback, Debian's Chromium
// through playwright-core, the desktop build for reference runs, and helpers that read the game's
// per-frame trace and stored files from inside the page.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { after, before } from 'node:test';

import { chromium } from 'playwright-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = path.join(repo, 'build/web');
export const chromiumPath = process.env.TESSERA_CHROMIUM || '/usr/bin/chromium';
export const desktop = path.resolve(repo, process.env.TESSERA_DESKTOP || 'build/release/tessera');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
                '.png': 'image/png', '.json': 'application/json' };

// The page trusts the team's public key from its assets, whose secret half is not at hand: with
// `trustTestKey` the server hands the page a key of the test's own in its place (the same length, so
// the packed assets keep their layout; the data then goes unpacked, and the offline copy's hash check
// refuses that build), and `testSigner.sign` signs what the test serves as the team would.
const shippedKey = JSON.parse(fs.readFileSync(path.join(repo, 'assets/data/signing.json'), 'utf8')).publicKey;
const pair = crypto.generateKeyPairSync('ed25519');
const testKey = Buffer.from(pair.publicKey.export({ format: 'jwk' }).x, 'base64url').toString('base64');
export const testSigner = {
  sign: (content) => crypto.sign(null, Buffer.from(content), pair.privateKey).toString('base64') + '\n',
};

function withTestKey(body) {
  const at = body.indexOf(shippedKey, 0, 'latin1');
  if (at < 0) return body;
  const out = Buffer.from(body);
  out.write(testKey, at, 'latin1');
  return out;
}

/// Serves build/web (or `dir`) as any static server would, with the build's precompressed FILE.gz
/// where the browser takes gzip; /blank is an empty page of the same origin, and `extra(url)` may
/// answer other paths with a body (the requests are kept in `requests`). `stop()` closes the server
/// and every connection the browser keeps open, as a server that went away.
export async function serve(extra = () => null, { dir = pageDir, trustTestKey = false } = {}) {
  const requests = [];
  for (const f of ['index.html', 'tessera.js', 'tessera.wasm', 'tessera.data'])
    if (!fs.existsSync(path.join(dir, f))) throw new Error(`${dir}/${f} is missing: run ./dev web`);
  const served = { dir };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    requests.push(url.pathname);
    const answer = extra(url);
    if (answer) { res.writeHead(200, { 'content-type': 'application/xml' }); res.end(answer); return; }
    if (url.pathname === '/blank') { res.writeHead(200, { 'content-type': 'text/html' }); res.end('<!doctype html>'); return; }
    const file = path.join(served.dir, path.normalize(url.pathname === '/' ? 'index.html' : url.pathname));
    if (!file.startsWith(served.dir + path.sep)) { res.writeHead(403); res.end(); return; }
    const headers = { 'content-type': types[path.extname(file)] || 'application/octet-stream', 'cache-control': 'no-cache' };
    const patch = trustTestKey && path.extname(file) === '.data';
    const gzip = !patch && /\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz');
    if (gzip) Object.assign(headers, { 'content-encoding': 'gzip', vary: 'Accept-Encoding' });
    fs.readFile(gzip ? file + '.gz' : file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, headers);
      res.end(patch ? withTestKey(body) : body);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const stop = () => new Promise((resolve) => { server.close(resolve); server.closeAllConnections(); });
  return { server, requests, served, stop, base: `http://127.0.0.1:${server.address().port}` };
}

/// For a suite: before its tests the page served and a browser started, after them both gone; the
/// fields (`server`, `base`, `browser`) are there from the first test on.
export function pageAndBrowser() {
  const env = { server: null, base: '', browser: null };
  before(async () => {
    Object.assign(env, await serve());
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    await env.stop?.();
  });
  return env;
}

/// Headless Chromium on its software GL (the machine has no GPU).
/// `autoplay`: the browser's rule for starting sound; the real one ('user-gesture-required') keeps it
/// off until a touch. `args`: more of Chromium's switches.
function browserOptions({ autoplay = 'no-user-gesture-required', args = [] }) {
  if (!fs.existsSync(chromiumPath)) throw new Error(`${chromiumPath} is missing (apt-get install chromium)`);
  return { executablePath: chromiumPath, headless: true,
           args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', `--autoplay-policy=${autoplay}`, ...args] };
}

export async function launch(options = {}) {
  return chromium.launch(browserOptions(options));
}

/// A browser with a profile of its own in a temporary folder: what a player's browser is (Chromium
/// installs no app from an incognito context, which is what launch()'s contexts are).
export async function launchProfile(contextOptions = {}, options = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tessera-profile-'));
  return chromium.launchPersistentContext(dir, { ...browserOptions(options), ...contextOptions });
}

/// A phone-sized page with touch, its console kept for the failure message.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.log = [];
  page.on('console', (m) => page.log.push(m.text()));
  page.on('pageerror', (e) => page.log.push('pageerror: ' + e.message));
  await page.goto(url);
  await waitFor(page, () => Module.tesseraPage && Module.tesseraPage.frames > 0, 'the first frame');
  return page;
}

export async function waitFor(page, fn, what, arg, timeout = 60000) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
  } catch (e) {
    throw new Error(`waiting for ${what}: ${e.message}\npage console:\n${page.log.slice(-30).join('\n')}`);
  }
}

/// The last line of the game's per-frame trace (the page runs with ?trace).
export async function lastTrace(page) {
  return page.evaluate(() => {
    const lines = new TextDecoder().decode(FS.readFile('/tmp/trace.jsonl')).trim().split('\n');
    return JSON.parse(lines[lines.length - 1]);
  });
}

/// Waits until every change of the data folder has reached IndexedDB.
export async function saved(page) {
  await page.waitForTimeout(100);
  await waitFor(page, () => !Module.tesseraPage.pending(), 'the data folder to be saved');
}

/// The rows of a stored-settings database (SQLite, with its WAL when it has one) as key → value,
/// read on the host.
export function prefsOf({ db, wal }) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tessera-prefs-')), 'prefs.db');
  fs.writeFileSync(file, Buffer.from(db));
  if (wal) fs.writeFileSync(file + '-wal', Buffer.from(wal));
  const out = execFileSync('python3', ['-c',
    'import json, sqlite3, sys\n' +
    'c = sqlite3.connect(sys.argv[1])\n' +
    'print(json.dumps({k: v for k, v in c.execute("SELECT key, value FROM prefs")}))', file]);
  return JSON.parse(out);
}

export async function readStored(page, name) {
  return page.evaluate((p) => Array.from(FS.readFile(p)), `/data/${name}`);
}

/// A database file of the data folder and its WAL, as the page has them now.
export async function readDatabase(page, name) {
  return page.evaluate((p) => {
    const read = (f) => (FS.analyzePath(f).exists ? Array.from(FS.readFile(f)) : null);
    return { db: read(p), wal: read(p + '-wal') };
  }, `/data/${name}`);
}

/// Puts a file into the page's IndexedDB data folder (as the page stores it) before the game loads.
export async function putStored(context, base, name, bytes) {
  const page = await context.newPage();
  await page.goto(`${base}/blank`);
  await page.evaluate(async ({ key, data }) => {
    const db = await new Promise((resolve, reject) => {
      const req = indexedDB.open('/data', 21);
      req.onupgradeneeded = () => {
        const store = req.result.createObjectStore('FILE_DATA');
        store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = () => resolve(req.result);
      req.onerror = () => reject(req.error);
    });
    await new Promise((resolve, reject) => {
      const tx = db.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644, contents: new Uint8Array(data) }, key);
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, { key: `/data/${name}`, data: Array.from(bytes) });
  await page.close();
}

/// Runs the desktop build headless in a fresh data folder (args may name files in it through
/// `dir => [...]`); returns the folder.
export function runDesktop(args) {
  if (!fs.existsSync(desktop)) throw new Error(`${desktop} is missing: build the desktop game first`);
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tessera-desktop-'));
  if (typeof args === 'function') args = args(dataDir);
  execFileSync(desktop, ['--headless', '--data-dir', dataDir, ...args], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  return dataDir;
}

/// `analyse(images, arg)` run in the page over the PNGs (Buffers) decoded there as a browser does,
/// each an ImageData; what it returns. `analyse` travels as its source: it sees only its arguments.
export async function analysePixels(page, pngs, analyse, arg) {
  return page.evaluate(async ({ pictures, source, arg }) => {
    const decode = async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const images = [];
    for (const b64 of pictures) images.push(await decode(b64));
    return (0, eval)(`(${source})`)(images, arg);
  }, { pictures: pngs.map((p) => p.toString('base64')), source: analyse.toString(), arg });
}

/// Share of pixels whose every colour channel is within `tolerance` of the other picture's.
export async function similarity(page, pngA, pngB, tolerance) {
  return analysePixels(page, [pngA, pngB], ([x, y], tolerance) => {
    if (x.width !== y.width || x.height !== y.height)
      return { share: 0, why: `sizes differ: ${x.width}x${x.height} and ${y.width}x${y.height}` };
    let close = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      if (Math.abs(x.data[i] - y.data[i]) <= tolerance && Math.abs(x.data[i + 1] - y.data[i + 1]) <= tolerance &&
          Math.abs(x.data[i + 2] - y.data[i + 2]) <= tolerance) close++;
    }
    return { share: close / (x.width * x.height) };
  }, tolerance);
}

/// A finger's drag through CDP touch events (what a phone's browser sends), `ms` per leg.
export async function touchDrag(page, points, { ms = 900, holdMs = 0, id = 1 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, pts) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: pts });
  await send('touchStart', [{ x: points[0][0], y: points[0][1], id }]);
  for (let i = 1; i < points.length; i++) {
    const [x0, y0] = points[i - 1], [x1, y1] = points[i];
    const steps = Math.max(1, Math.round(ms / 33));
    for (let k = 1; k <= steps; k++) {
      await send('touchMove', [{ x: x0 + (x1 - x0) * k / steps, y: y0 + (y1 - y0) * k / steps, id }]);
      await page.waitForTimeout(33);
    }
  }
  if (holdMs) await page.waitForTimeout(holdMs);
  await send('touchEnd', []);
  await cdp.detach();
}

export function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[2] - b[2]);
}

/// Steers the scooper through the heap until a cube drops into one of the first board's holes: the
/// first stroke goes up the board, the next ones sweep it back and forth (a few at most). The page
/// runs with ?trace; returns the last trace line and the strokes used.
export async function fillAHole(page) {
  const strokes = [[[270, 700], [270, 400]], [[270, 400], [150, 650]], [[150, 650], [390, 400]],
                   [[390, 400], [270, 700]], [[270, 700], [120, 450]], [[120, 450], [420, 650]]];
  let trace = await lastTrace(page), used = 0;
  const filled = () => {
    const lines = new TextDecoder().decode(FS.readFile('/tmp/trace.jsonl')).trim().split('\n');
    return JSON.parse(lines[lines.length - 1]).PaintedCounter > 0;
  };
  for (const stroke of strokes) {
    await touchDrag(page, stroke, { holdMs: 1000 });
    // A pushed cube takes a moment to roll in: up to 1.5 s for it.
    await page.waitForFunction(filled, null, { timeout: 1500, polling: 100 }).catch(() => {});
    trace = await lastTrace(page);
    used++;
    if (trace.PaintedCounter > 0) break;
  }
  return { trace, used };
}

/// A copy of the built page in a temporary folder, as another build would be: `change(dir)` edits
/// its files, then the build's last step lists them again (hashes in sw.js, gzipped copies).
export function copyOfPage(change = () => {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tessera-page-'));
  fs.cpSync(pageDir, dir, { recursive: true });
  change(dir);
  execFileSync(process.execPath, [path.join(repo, 'tools/web/page-files.mjs'), dir,
                                  path.join(repo, 'src/engine/platform/web/page/sw.js')], { stdio: 'ignore' });
  return dir;
}

/// The files of a page folder's build and their hashes, as its service worker lists them.
export function filesOfPage(dir) {
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const files = JSON.parse(/^const FILES = (\{[^}]*\});$/m.exec(sw)[1]);
  const version = /^const VERSION = '([0-9a-f]+)';$/m.exec(sw)[1];
  return { files, cache: `tessera-${version}` };
}
