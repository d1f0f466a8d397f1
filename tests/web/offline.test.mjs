// The page's offline copy (its service worker): the game starts and plays with the server gone, and
// a new build replaces the copy whole, never mixed with the old one.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';

import { copyOfPage, filesOfPage, fillAHole, launch, openGame, pageDir, serve, waitFor } from './harness.mjs';

const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true };

async function offlineReady(page) {
  await waitFor(page, () => window.tesseraOffline && window.tesseraOffline.ready && !!navigator.serviceWorker.controller,
                'the offline copy');
}

async function reloaded(page) {
  await page.reload();
  await waitFor(page, () => Module.tesseraPage && Module.tesseraPage.frames > 0, 'the first frame after the reload');
}

// The page's caches, each as file → SHA-256 of what it holds.
async function cachedFiles(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = {};
      for (const req of await cache.keys()) {
        const body = await (await cache.match(req)).arrayBuffer();
        const hash = Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', body)),
                                (b) => b.toString(16).padStart(2, '0')).join('');
        out[name][new URL(req.url).pathname.slice(1)] = hash;
      }
    }
    return out;
  });
}

// A build of the page that says which one it is (window.tesseraBuild) from its tessera.js.
function build(name) {
  return copyOfPage((dir) => fs.appendFileSync(path.join(dir, 'tessera.js'), `\nwindow.tesseraBuild = '${name}';\n`));
}

describe('the offline page', () => {
  let browser;

  before(async () => { browser = await launch(); });
  after(async () => { await browser?.close(); });

  it('starts and plays from its offline copy once the server has stopped', async () => {
    const { base, stop, requests } = await serve();
    const context = await browser.newContext(phone);
    try {
      const page = await openGame(context, `${base}/?trace`);
      await offlineReady(page);
      assert.deepEqual(await cachedFiles(page), { [filesOfPage(pageDir).cache]: filesOfPage(pageDir).files },
                       'the offline copy is not the build in build/web');
      await stop();
      const asked = requests.length;

      await reloaded(page);
      const { trace, used } = await fillAHole(page);
      console.log(`# offline: ${trace.PaintedCounter} hole(s) filled after ${used} stroke(s)`);
      assert.ok(trace.PaintedCounter > 0, 'the offline game filled no hole');
      assert.equal(requests.length, asked, 'the stopped server was asked');
    } finally {
      await context.close();
      await stop();
    }
  });

  it('takes a new build whole at the next load, after saying it is ready', async () => {
    const a = build('A'), b = build('B');
    const srv = await serve(() => null, { dir: a });
    const context = await browser.newContext(phone);
    try {
      const page = await openGame(context, `${srv.base}/`);
      await offlineReady(page);
      assert.equal(await page.evaluate(() => window.tesseraBuild), 'A');

      // Build B reaches the server: this load is still A's, whole; B downloads behind it and the
      // page says so.
      srv.served.dir = b;
      await reloaded(page);
      assert.equal(await page.evaluate(() => window.tesseraBuild), 'A', 'a load mixed in the new build');
      await waitFor(page, () => window.tesseraOffline.updateReady, 'the notice of the new version');
      assert.match(await page.locator('#update').innerText(), /new version/i);

      // The next load is B's, from B's files only, and A's copy is gone.
      await reloaded(page);
      assert.equal(await page.evaluate(() => window.tesseraBuild), 'B');
      await waitFor(page, async () => (await caches.keys()).length === 1, 'the old copy to go');
      const { files, cache } = filesOfPage(b);
      assert.deepEqual(await cachedFiles(page), { [cache]: files });
      assert.equal(await page.locator('#update').count(), 0, 'the notice stayed after the update');
    } finally {
      await context.close();
      await srv.stop();
    }
  });

  it('keeps the old build when the server has a new one only half copied, and lets the notice reload into a whole one', async () => {
    const a = build('A');
    // C's list of files with A's tessera.js still in place: a copy to the server that has not finished.
    const half = copyOfPage((dir) => fs.appendFileSync(path.join(dir, 'tessera.js'), `\nwindow.tesseraBuild = 'C';\n`));
    fs.copyFileSync(path.join(a, 'tessera.js'), path.join(half, 'tessera.js'));
    fs.rmSync(path.join(half, 'tessera.js.gz'), { force: true });
    const srv = await serve(() => null, { dir: a });
    const context = await browser.newContext(phone);
    try {
      const page = await openGame(context, `${srv.base}/`);
      await offlineReady(page);
      srv.served.dir = half;
      // The update's install fetches C's files and finds one that is not C's: it gives up.
      const outcome = await page.evaluate(async () => {
        const reg = await navigator.serviceWorker.getRegistration();
        await reg.update();
        const worker = reg.installing;
        if (!worker) return 'no install started';
        await new Promise((resolve) => {
          const done = () => (worker.state === 'installed' || worker.state === 'redundant') && resolve();
          worker.addEventListener('statechange', done);
          done();
        });
        return worker.state;
      });
      assert.equal(outcome, 'redundant', 'a half-copied build was installed');
      await reloaded(page);
      assert.equal(await page.evaluate(() => window.tesseraBuild), 'A');
      assert.deepEqual(Object.keys(await cachedFiles(page)), [filesOfPage(a).cache]);

      // The copy completes: the notice's button lets the whole build in and loads it.
      const c = build('C');
      srv.served.dir = c;
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await waitFor(page, () => window.tesseraOffline.updateReady, 'the notice of the new version');
      await Promise.all([page.waitForEvent('load'), page.locator('#update button').click()]);
      await waitFor(page, () => Module.tesseraPage && Module.tesseraPage.frames > 0, 'the first frame of the new build');
      assert.equal(await page.evaluate(() => window.tesseraBuild), 'C');
      assert.deepEqual(await cachedFiles(page), { [filesOfPage(c).cache]: filesOfPage(c).files });
    } finally {
      await context.close();
      await srv.stop();
    }
  });
});
