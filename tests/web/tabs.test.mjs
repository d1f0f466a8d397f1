// Two tabs of the page on one origin share one IndexedDB data folder: only one may play on it.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';

import fs from 'node:fs';
import path from 'node:path';

import { lastTrace, openGame, pageAndBrowser, prefsOf, putStored, readDatabase, runDesktop, saved, waitFor } from './harness.mjs';

const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true };

describe('tabs of the page', () => {
  const env = pageAndBrowser();

  // The bot plays in tab 1 (?autoplay) until the stored level goes up (a level takes it about 45 s
  // in the page; several times that on a busy machine).
  async function playUntilStoredLevel(page, level) {
    await waitFor(page, (l) => JSON.parse(new TextDecoder().decode(FS.readFile('/tmp/trace.jsonl')).trim()
      .split('\n').pop()).CurrentLevel >= l, `level ${level} in tab 1`, level, 600000);
    await saved(page);
    assert.equal(prefsOf(await readDatabase(page, 'prefs.db')).CurrentLevel, level);
  }

  it('lets a second tab wait, writing nothing, while the first plays, then hands the folder over', async () => {
    // Progress made before the second tab opens: the desktop's bot completed level 1.
    const desktopData = runDesktop(['--autoplay', '--levels', '1']);
    const context = await env.browser.newContext(phone);
    try {
      await putStored(context, env.base, 'prefs.db', fs.readFileSync(path.join(desktopData, 'prefs.db')));
      const first = await openGame(context, `${env.base}/?trace&autoplay`);
      assert.equal(await first.evaluate(() => Module.tesseraTabs.state), 'owner');
      assert.equal((await lastTrace(first)).CurrentLevel, 2);

      const second = await context.newPage();
      second.log = [];
      second.on('console', (m) => second.log.push(m.text()));
      await second.goto(`${env.base}/?trace`);
      await waitFor(second, () => Module.tesseraTabs && Module.tesseraTabs.state === 'waiting', 'the second tab to wait');
      const note = await second.locator('#tab-note').textContent();
      assert.match(note, /already open in another tab/);
      assert.ok(await second.locator('#tab-note').isVisible(), 'the message is not on screen');

      // Tab 1 plays on to the next level; tab 2 stays put.
      await playUntilStoredLevel(first, 3);
      const idle = await second.evaluate(() => ({
        frames: Module.tesseraPage.frames, saves: Module.tesseraPage.saves, logFlushes: Module.tesseraLog.flushes,
        state: Module.tesseraTabs.state }));
      assert.deepEqual(idle, { frames: 0, saves: 0, logFlushes: 0, state: 'waiting' }, 'the waiting tab ran or wrote');

      // Tab 1 goes: tab 2 takes over with what tab 1 saved.
      await first.close();
      await waitFor(second, () => Module.tesseraTabs && Module.tesseraTabs.state === 'owner' &&
                                  Module.tesseraPage.frames > 0, 'the second tab to take over', undefined, 60000);
      assert.equal((await lastTrace(second)).CurrentLevel, 3, 'the second tab did not start from the first\'s progress');
      assert.equal(await second.locator('#tab-note').count(), 0, 'the message stayed after the take-over');
      await saved(second);
      await second.close();

      const again = await openGame(context, `${env.base}/?trace`);
      assert.equal((await lastTrace(again)).CurrentLevel, 3, 'the first tab\'s progress was lost');
      await saved(again);
      assert.equal(prefsOf(await readDatabase(again, 'prefs.db')).CurrentLevel, 3);
    } finally {
      await context.close();
    }
  });
});
