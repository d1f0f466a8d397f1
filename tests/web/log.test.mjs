// The page's debug log: bounded in size and rate, and kept out of the data folder's saves.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import { openGame, pageAndBrowser, putStored, touchDrag, waitFor } from './harness.mjs';

const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true };

// A record of the page's IndexedDB: `db`, `store`, `key`.
async function readIdb(page, db, store, key) {
  return page.evaluate(({ db, store, key }) => new Promise((resolve, reject) => {
    const req = indexedDB.open(db);
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const tx = req.result.transaction([store], 'readonly');
      const get = tx.objectStore(store).get(key);
      get.onsuccess = () => {
        const v = get.result;
        req.result.close();
        resolve(v && v.contents ? Array.from(v.contents) : v);
      };
      get.onerror = () => reject(get.error);
    };
  }), { db, store, key });
}

describe('the page\'s debug log', () => {
  const env = pageAndBrowser();

  it('stays under its caps and keeps the data folder\'s saves going through a flood of lines', async () => {
    const context = await env.browser.newContext(phone);
    try {
      // An earlier build kept its log in the data folder: that file goes.
      await putStored(context, env.base, 'tessera.log', Buffer.from('an old log line\n'));
      const page = await openGame(context, `${env.base}/?trace`);
      const caps = await page.evaluate(() => ({ lines: Module.tesseraLog.maxLines, chars: Module.tesseraLog.maxChars }));

      // 2,000 lines every 20 ms for as long as the test plays.
      await page.evaluate(() => { window.flood = setInterval(() => Module._tessera_page_log_lines(2000), 20); });
      const savesBefore = await page.evaluate(() => Module.tesseraPage.saves);
      await touchDrag(page, [[270, 700], [270, 450], [200, 600]], { holdMs: 300 });
      // The folder settles while the flood goes on: every change, the drag's included, is stored.
      await waitFor(page, () => !Module.tesseraPage.pending(), 'the data folder to be saved during the flood', undefined, 10000);
      const stored = await readIdb(page, '/data', 'FILE_DATA', '/data/prefs.db');
      const current = await page.evaluate(() => Array.from(FS.readFile('/data/prefs.db')));
      assert.deepEqual(stored, current, 'the stored settings in IndexedDB lag behind the game\'s');
      const files = await page.evaluate(() => FS.readdir('/data'));
      assert.ok(!files.some((f) => /\.log$/.test(f)), `a log file in the data folder: ${files.join(' ')}`);
      const saves = (await page.evaluate(() => Module.tesseraPage.saves)) - savesBefore;
      const frames = await page.evaluate(() => Module.tesseraPage.frames);
      console.log(`# ${saves} saves during the flood, ${frames} frames so far`);

      // Hiding the page writes the log to its own store.
      const flushes = await page.evaluate(() => Module.tesseraLog.flushes);
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await waitFor(page, (n) => Module.tesseraLog.flushes > n, 'the log to be stored on hiding', flushes, 10000);
      await page.evaluate(() => clearInterval(window.flood));
      const log = await readIdb(page, 'tessera-log', 'log', 'tessera.log');
      const lines = log.trim().split('\n');
      console.log(`# stored log: ${lines.length} lines, ${log.length} characters`);
      assert.ok(lines.length <= caps.lines && log.length <= caps.chars, `the stored log is over its caps: ${lines.length} lines`);
      assert.ok(lines.some((l) => /\d+ log lines dropped/.test(l)), 'the dropped lines were not counted');
      // No second holds more than the game's rate of flood lines.
      const perSecond = {};
      for (const l of lines.filter((x) => x.includes('log flood line'))) perSecond[l.slice(0, 19)] = (perSecond[l.slice(0, 19)] || 0) + 1;
      const most = Math.max(...Object.values(perSecond));
      assert.ok(most <= 100, `${most} flood lines in one second`);
    } finally {
      await context.close();
    }
  });
});
