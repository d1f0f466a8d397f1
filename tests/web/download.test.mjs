// The page's download: the developer's server (./dev web-serve) sends the build's gzipped copies
// to browsers that take gzip, and the page shows a progress bar until the game starts.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, describe, it } from 'node:test';

import { launch, openGame, pageDir, repo, serve } from './harness.mjs';

describe('the page\'s download', () => {
  let browser;

  before(async () => { browser = await launch(); });
  after(async () => { await browser?.close(); });

  it('comes gzipped from the developer\'s server where the browser takes it, and whole where not', async () => {
    const portFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'tessera-serve-')), 'port');
    const child = spawn('python3', [path.join(repo, 'tools/web/serve.py'), '--port', '0', '--port-file', portFile, pageDir],
                        { stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    child.stderr.on('data', (d) => { log += d; });
    try {
      const deadline = Date.now() + 10000;
      while (!fs.existsSync(portFile)) {
        assert.ok(Date.now() < deadline && child.exitCode === null, `the server did not start: ${log}`);
        await new Promise((r) => setTimeout(r, 50));
      }
      const base = `http://127.0.0.1:${fs.readFileSync(portFile, 'utf8')}`;
      const get = (file, encoding) => new Promise((resolve, reject) => {
        const headers = encoding ? { 'accept-encoding': encoding } : {};
        http.get(`${base}/${file}`, { headers }, (res) => {
          const parts = [];
          res.on('data', (p) => parts.push(p));
          res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
        }).on('error', reject);
      });
      const cases = [
        { file: 'tessera.wasm', type: 'application/wasm', gz: true },
        { file: 'tessera.data', type: 'application/octet-stream', gz: true },
        { file: 'tessera.js', type: 'text/javascript; charset=utf-8', gz: true },
        { file: 'manifest.webmanifest', type: 'application/manifest+json', gz: true },
        { file: 'icons/icon-192.png', type: 'image/png', gz: false },  // compressed already
      ];
      for (const c of cases) {
        const whole = fs.readFileSync(path.join(pageDir, c.file));
        const zipped = await get(c.file, 'gzip, deflate, br');
        assert.equal(zipped.status, 200, c.file);
        assert.equal(zipped.headers['content-type'], c.type, c.file);
        assert.equal(zipped.headers['content-encoding'], c.gz ? 'gzip' : undefined, c.file);
        assert.deepEqual(c.gz ? zlib.gunzipSync(zipped.body) : zipped.body, whole, c.file);
        const plain = await get(c.file, null);
        assert.equal(plain.headers['content-encoding'], undefined, c.file);
        assert.deepEqual(plain.body, whole, c.file);
      }
      assert.equal((await get('', 'gzip')).headers['content-type'], 'text/html; charset=utf-8');
      assert.equal((await get('tessera.wasm.gz', 'gzip')).status, 404, 'the gzipped copies are not pages of their own');
    } finally {
      child.kill();
    }
  });

  it('shows a progress bar that fills while the data downloads and goes when the game starts', async () => {
    const { server, base } = await serve();
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    try {
      // Every value the bar takes, as it takes them.
      await context.addInitScript(() => {
        window.progressSeen = [];
        new MutationObserver(() => {
          const bar = document.getElementById('progress');
          if (bar && bar.hasAttribute('value')) window.progressSeen.push(Number(bar.getAttribute('value')));
        }).observe(document, { subtree: true, attributes: true, attributeFilter: ['value'] });
      });
      const page = await openGame(context, `${base}/`);
      const seen = await page.evaluate(() => window.progressSeen);
      assert.ok(seen.length > 0 && seen.every((v, i) => v >= 0 && v <= 1 && (i === 0 || v >= seen[i - 1])),
                `the bar's values: ${seen.join(' ')}`);
      assert.equal(seen[seen.length - 1], 1, `the bar did not reach the end: ${seen.join(' ')}`);
      assert.ok(await page.locator('#progress').isHidden(), 'the bar stayed after the game started');
    } finally {
      await context.close();
      server.close();
    }
  });
});
