// The page's frame rate on given levels (not a test): headless Chromium as the tests start it, a
// phone's viewport, the player steering the scooper through the heap. Prints per level the frames
// per second from the animation frames' own timestamps, the spread of frame intervals, the main
// thread's share of a frame, the CPU time each browser thread took (where the frame goes: the page's
// main thread, the GPU process's command decoder, the software rasteriser's workers, the
// compositor), the machine's load, and saves a screenshot per level.
//   taskset -c 0,1 node tests/web/fps.mjs [--page DIR] [--levels 1,23] [--seconds 8] [--size 390x844]
//     [--dpr 2] [--runs 1] [--free] [--flag SWITCH]... [--chrome-trace FILE] [--out DIR]
// --levels: level numbers; a level past the first is reached by the desktop build playing the ones
// before it (TESSERA_DESKTOP, default build/release/tessera) and its stored settings handed to the
// page. --free: frames as fast as the browser can draw them (no vsync; on the software rasteriser
// the frames then come in bursts with stalls between, so the rate says less than it seems).
// --flag: one more Chromium switch (repeatable). --chrome-trace: a Chrome trace of the first
// level's steering, for chrome://tracing or Perfetto.
// Pin it (node and the browser it starts) to the cores to measure on, and say which. The software
// rasteriser (SwiftShader) binds its worker threads to the cores 0 … n-1 whatever n cores the
// process may use: pinned to 7,8 the browser still rasterises on 0,1. So pin to 0 … n-1, or the
// figures count cores that were not meant and share them with whoever else runs there.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { launch, openGame, pageDir, prefsOf, putStored, readDatabase, runDesktop, serve, touchDrag } from './harness.mjs';

const { values: opts } = parseArgs({ options: {
  page: { type: 'string', default: pageDir }, levels: { type: 'string', default: '1,23' },
  seconds: { type: 'string', default: '8' }, size: { type: 'string', default: '390x844' },
  dpr: { type: 'string', default: '2' }, runs: { type: 'string', default: '1' },
  free: { type: 'boolean' }, flag: { type: 'string', multiple: true, default: [] },
  'chrome-trace': { type: 'string' }, out: { type: 'string', default: '/tmp/tessera-fps' } } });
const [width, height] = opts.size.split('x').map(Number);
const dpr = Number(opts.dpr);
const seconds = Number(opts.seconds);
fs.mkdirSync(opts.out, { recursive: true });

// Every thread of the browser's processes (this script's children) with its CPU time so far (ticks
// of 1/100 s), by process kind (from its --type switch) and thread name.
function threadTimes() {
  const kids = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push(Number(d));
    } catch { /* gone meanwhile */ }
  }
  const out = new Map();
  const visit = (pid) => {
    let kind = 'browser';
    try {
      const cmd = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);  // Chromium rewrites its title
      const type = cmd.find((a) => a.startsWith('--type='));
      if (type) kind = type.slice(7) + (cmd.includes('--extension-process') ? '(ext)' : '');
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        const s = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = s.slice(s.indexOf('(') + 1, s.lastIndexOf(')')).replace(/[0-9]+/g, '#');
        const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
        const key = `${kind} ${name}`;
        const o = out.get(key) || { ticks: 0, threads: 0 };
        out.set(key, { ticks: o.ticks + Number(f[11]) + Number(f[12]), threads: o.threads + 1 });
      }
    } catch { /* gone meanwhile */ }
    for (const k of kids.get(pid) || []) visit(k);
  };
  for (const k of kids.get(process.pid) || []) visit(k);
  return out;
}

// Busy and all ticks of the cores this script may run on, from /proc/stat.
const allowed = (() => {
  const list = fs.readFileSync('/proc/self/status', 'utf8').match(/Cpus_allowed_list:\s*(\S+)/)[1];
  return new Set(list.split(',').flatMap((r) => { const [a, b = a] = r.split('-').map(Number); return Array.from({ length: b - a + 1 }, (_, i) => a + i); }));
})();
function coreTicks() {
  let busy = 0, all = 0;
  for (const line of fs.readFileSync('/proc/stat', 'utf8').split('\n')) {
    const m = /^cpu(\d+) (.*)$/.exec(line);
    if (!m || !allowed.has(Number(m[1]))) continue;
    const v = m[2].trim().split(/\s+/).map(Number);
    const idle = v[3] + v[4];
    const total = v.slice(0, 8).reduce((a, b) => a + b, 0);
    busy += total - idle;
    all += total;
  }
  return { busy, all };
}

const loadOf = () => os.loadavg().map((x) => x.toFixed(1)).join(' ');

// The game's frames: each animation frame's timestamp and its time on the main thread (from the
// frame's start to the page's end-of-frame hook: the module's code and its GL calls).
function recordFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.fpsFrames = [];
  window.requestAnimationFrame = (cb) => raf((t) => { window.fpsStart = [t, performance.now()]; cb(t); });
}

async function measure(page, during) {
  const c0 = await page.evaluate(() => window.fpsFrames.length);
  await during();
  const frames = await page.evaluate((c) => window.fpsFrames.slice(c), c0);
  const t = frames.map((f) => f[0]);
  const gaps = t.slice(1).map((x, i) => x - t[i]).sort((a, b) => a - b);
  const cpu = frames.map((f) => f[1]).sort((a, b) => a - b);
  const at = (v, q) => v[Math.min(v.length - 1, Math.floor(v.length * q))];
  return { fps: (t.length - 1) / ((t[t.length - 1] - t[0]) / 1000), frames: t.length,
           gapMedian: at(gaps, 0.5), gapP90: at(gaps, 0.9), gapMax: gaps[gaps.length - 1],
           cpuMedian: at(cpu, 0.5), cpuP90: at(cpu, 0.9) };
}

// Steers back and forth through the lower half of the board for `ms`, one finger held down, a
// move each 33 ms (as touchDrag, which would lift the finger at the end of each stroke).
async function steer(page, ms) {
  const legs = [[0.5, 0.85], [0.5, 0.5], [0.25, 0.75], [0.75, 0.45], [0.3, 0.5], [0.7, 0.8]]
    .map(([x, y]) => [width * x, height * y]);
  const cdp = await page.context().newCDPSession(page);
  const send = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  await send('touchStart', ...legs[0]);
  const t0 = Date.now();
  for (let t = 0; t < ms; t = Date.now() - t0) {
    // Where the finger is at t along the closed path, a leg each 700 ms.
    const leg = Math.floor(t / 700) % legs.length, f = (t % 700) / 700;
    const [x0, y0] = legs[leg], [x1, y1] = legs[(leg + 1) % legs.length];
    await send('touchMove', x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
    await page.waitForTimeout(33);
  }
  await send('touchEnd');
  await cdp.detach();
}

const prefsFor = new Map();
function prefsForLevel(level) {
  if (level <= 1) return null;
  if (!prefsFor.has(level)) {
    const dir = runDesktop(['--autoplay', '--levels', String(level - 1)]);
    prefsFor.set(level, fs.readFileSync(path.join(dir, 'prefs.db')));
  }
  return prefsFor.get(level);
}

const args = [...(opts.free ? ['--disable-frame-rate-limit', '--disable-gpu-vsync'] : []), ...opts.flag];
const { base, stop } = await serve(() => null, { dir: path.resolve(opts.page) });
const browser = await launch({ args });
console.log(`chromium ${browser.version()}, switches: --use-angle=swiftshader --enable-unsafe-swiftshader ` +
            `--autoplay-policy=no-user-gesture-required ${args.join(' ')}`);
console.log(`viewport ${width}x${height} at device pixel ratio ${dpr}; cores allowed: ` +
            `${fs.readFileSync('/proc/self/status', 'utf8').match(/Cpus_allowed_list:\s*(\S+)/)[1]}; ` +
            `load ${loadOf()} of ${os.cpus().length} cores`);
if ([...allowed].some((c) => c >= allowed.size))
  console.log(`warning: the rasteriser's workers run on cores 0-${allowed.size - 1}, not on the ${[...allowed].join(',')} ` +
              'this was pinned to (see the note at the top)');
let traced = false;
try {
  for (const level of opts.levels.split(',').map(Number)) {
    for (let run = 0; run < Number(opts.runs); run++) {
      const prefs = prefsForLevel(level);  // made just before: less than the 90 s that open the offline window
      const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: dpr, hasTouch: true });
      await context.addInitScript(recordFrames);
      if (prefs) await putStored(context, base, 'prefs.db', prefs);
      const page = await openGame(context, `${base}/`);
      await page.evaluate(() => {
        const done = Module.tesseraPage.frameDone;
        Module.tesseraPage.frameDone = () => {
          window.fpsFrames.push([window.fpsStart[0], performance.now() - window.fpsStart[1]]);
          done();
        };
      });
      await page.waitForTimeout(3000);  // past the start-up's first seconds
      const canvas = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
      const menu = await measure(page, () => page.waitForTimeout(3000));
      // The first touch starts the level; the joystick takes the finger 0.3 s later.
      await touchDrag(page, [[width / 2, height * 0.8], [width / 2, height * 0.78]], { ms: 100 });
      await page.waitForTimeout(1000);
      const before = threadTimes();
      const cores0 = coreTicks();
      const load0 = loadOf();
      const cdp = !traced && opts['chrome-trace'] ? await context.newCDPSession(page) : null;
      if (cdp) {
        await cdp.send('Tracing.start', { transferMode: 'ReturnAsStream', traceConfig: {
          includedCategories: ['gpu', 'viz', 'cc', 'blink', 'toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline',
                               'disabled-by-default-devtools.timeline.frame', 'benchmark', 'rail'] } });
      }
      const t0 = Date.now();
      const play = await measure(page, () => steer(page, seconds * 1000));
      const wall = (Date.now() - t0) / 1000;
      if (cdp) {
        const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
        await cdp.send('Tracing.end');
        const { stream } = await done;
        const chunks = [];
        for (;;) {
          const r = await cdp.send('IO.read', { handle: stream });
          chunks.push(r.base64Encoded ? Buffer.from(r.data, 'base64') : Buffer.from(r.data));
          if (r.eof) break;
        }
        fs.writeFileSync(opts['chrome-trace'], Buffer.concat(chunks));
        traced = true;
      }
      const after = threadTimes();
      const cores1 = coreTicks();
      const shot = path.join(opts.out, `level-${level}${run ? `-${run}` : ''}.png`);
      await page.screenshot({ path: shot });
      const stored = prefsOf(await readDatabase(page, 'prefs.db'));
      const show = (f) => `${f.fps.toFixed(1)} fps (${f.frames} frames; interval median ${f.gapMedian.toFixed(1)} ms, ` +
                          `p90 ${f.gapP90.toFixed(1)}, max ${f.gapMax.toFixed(0)}; main thread median ` +
                          `${f.cpuMedian.toFixed(2)} ms, p90 ${f.cpuP90.toFixed(2)})`;
      console.log(`level ${level} (stored CurrentLevel ${stored.CurrentLevel}), canvas ${canvas}:`);
      console.log(`  menu, at rest: ${show(menu)}`);
      console.log(`  steering ${wall.toFixed(1)} s: ${show(play)}; load ${load0} -> ${loadOf()}`);
      {
        const rows = [...after].map(([k, v]) => [k + (v.threads > 1 ? ` ×${v.threads}` : ''), v.ticks - (before.get(k)?.ticks || 0)])
          .filter(([, v]) => v > 0).sort((a, b) => b[1] - a[1]);
        const total = rows.reduce((a, [, v]) => a + v, 0);
        // What else ran on these cores meanwhile (other work on the machine), from their busy time
        // less the browser's.
        const busy = cores1.busy - cores0.busy, all = cores1.all - cores0.all;
        const others = Math.max(0, busy - total) / all * allowed.size * 100;
        console.log(`  the ${allowed.size} cores: ${(busy / all * 100).toFixed(0)} % busy, of which others ` +
                    `${others.toFixed(0)} % of one core`);
        console.log(`  browser CPU while steering: ${(total / wall).toFixed(0)} % of one core; by thread ` +
                    `(% of one core): ${rows.slice(0, 8).map(([k, v]) => `${k} ${(v / wall).toFixed(0)}`).join(', ')}`);
      }
      console.log(`  screenshot ${shot}`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  await stop();
}
