// The web page in Debian's headless Chromium, driven through the page's own touch and mouse events.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { after, before, describe, it } from 'node:test';

import {
  desktop, distance, lastTrace, launch, openGame, prefsOf, putStored, readDatabase, readStored, runDesktop, saved, serve,
  similarity, testSigner, touchDrag, waitFor,
} from './harness.mjs';

const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true };

describe('the web page', () => {
  let server, base, requests, browser, settingsFile;

  before(async () => {
    // A settings file the page may download (the desktop build's own export of its settings).
    const dir = runDesktop([]);
    execFileSync(desktop, ['settings', 'export', path.join(dir, 'settings.xml')], { stdio: 'ignore' });
    settingsFile = fs.readFileSync(path.join(dir, 'settings.xml'));
    const signature = testSigner.sign(settingsFile);
    ({ server, base, requests } = await serve((url) => {
      if (!url.pathname.startsWith('/srv/')) return null;
      if (url.pathname.endsWith('_XML_CONSTANTS_Android.xml')) return settingsFile;
      return url.pathname.endsWith('_XML_CONSTANTS_Android.xml.sig') ? signature : null;
    }, { trustTestKey: true }));
    browser = await launch();
  });

  after(async () => {
    await browser?.close();
    server?.close();
  });

  it('draws the first level as the desktop build does, then plays with touch and mouse drags', async () => {
    const shotDir = runDesktop((dir) => ['--size', '540x960', '--seconds', '0.016',
                                         '--screenshot', path.join(dir, 'first.png')]);
    const context = await browser.newContext(phone);
    try {
      // ?hold keeps the first frame on the canvas until the test resumes the main loop.
      const page = await openGame(context, `${base}/?trace&hold`);
      const firstFrameMs = await page.evaluate(() => Module.tesseraPage.firstFrameMs);
      console.log(`# first frame ${firstFrameMs.toFixed(0)} ms after the page started loading`);
      const shot = await page.screenshot();
      const reference = fs.readFileSync(path.join(shotDir, 'first.png'));
      const { share, why } = await similarity(page, shot, reference, 8);
      console.log(`# ${(share * 100).toFixed(2)} % of the first frame's pixels within 8/255 of the desktop's`);
      if (share < 0.98) fs.writeFileSync(path.join(shotDir, 'web-first.png'), shot);
      assert.ok(share >= 0.98, `${why || ''} only ${(share * 100).toFixed(2)} % of the pixels match the desktop's ` +
                                `first frame (pictures in ${shotDir})`);
      const start = await lastTrace(page);
      assert.equal(start.CurrentLevel, 1);
      assert.equal(start.PaintedCounter, 0);

      await page.evaluate(() => Module.resumeMainLoop());
      await page.waitForTimeout(300);
      // A finger steers the scooper through the heap until a cube drops into one of the picture's holes:
      // the first stroke goes up the board, the next ones sweep it back and forth (a few at most).
      const strokes = [[[270, 700], [270, 400]], [[270, 400], [150, 650]], [[150, 650], [390, 400]],
                       [[390, 400], [270, 700]], [[270, 700], [120, 450]], [[120, 450], [420, 650]]];
      let touched = start, used = 0;
      for (const stroke of strokes) {
        await touchDrag(page, stroke, { holdMs: 1000 });
        await page.waitForTimeout(1500);
        touched = await lastTrace(page);
        used++;
        if (touched.PaintedCounter > 0) break;
      }
      console.log(`# ${touched.PaintedCounter} hole(s) filled after ${used} stroke(s)`);
      assert.ok(distance(touched.scooper.position, start.scooper.position) > 1,
                `the scooper did not follow the finger: ${JSON.stringify(touched.scooper)}`);
      assert.ok(touched.PaintedCounter > 0, 'the drag filled no hole');

      // The mouse is a finger too.
      await page.mouse.move(270, 500);
      await page.mouse.down();
      for (let k = 1; k <= 20; k++) { await page.mouse.move(270 + 8 * k, 500 + 6 * k); await page.waitForTimeout(33); }
      await page.mouse.up();
      await page.waitForTimeout(500);
      const moused = await lastTrace(page);
      assert.ok(distance(moused.scooper.position, touched.scooper.position) > 0.5,
                `the scooper did not follow the mouse: ${JSON.stringify(moused.scooper)}`);
    } finally {
      await context.close();
    }
  });

  it('takes one finger, pauses while hidden, and takes the browser\'s back as the back key', async () => {
    const context = await browser.newContext(phone);
    try {
      const page = await openGame(context, `${base}/?trace&seconds=4`);
      const cdp = await context.newCDPSession(page);
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      // A second finger lands, moves and lifts while the first steers: only the first is the finger.
      await touch('touchStart', [{ x: 270, y: 700, id: 1 }]);
      await touch('touchMove', [{ x: 270, y: 650, id: 1 }]);
      await touch('touchStart', [{ x: 270, y: 650, id: 1 }, { x: 100, y: 300, id: 2 }]);
      await touch('touchMove', [{ x: 270, y: 600, id: 1 }, { x: 450, y: 300, id: 2 }]);
      // (CDP releases a point that the next event leaves out.)
      await touch('touchMove', [{ x: 270, y: 550, id: 1 }]);
      await touch('touchEnd', []);
      await cdp.detach();

      // Hidden, the game runs no frames (its clock stands); shown again, it goes on.
      const setHidden = (hidden) => page.evaluate((h) => {
        Object.defineProperty(document, 'hidden', { value: h, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
      await setHidden(true);
      const hiddenAt = (await lastTrace(page)).frame;
      await page.waitForTimeout(500);
      assert.equal((await lastTrace(page)).frame, hiddenAt, 'frames ran while the page was hidden');
      await setHidden(false);
      await page.waitForTimeout(300);
      assert.ok((await lastTrace(page)).frame > hiddenAt, 'the game did not resume');

      await page.goBack();
      await waitFor(page, () => Module.tesseraPage.exitCode !== null, 'the end of the run');
      const session = page.log.find((l) => l.startsWith('session:'));
      assert.match(session, /presses=1 back=1 /, session);
    } finally {
      await context.close();
    }
  });

  it('keeps the level and the stored settings across a reload, reading the desktop build\'s progress', async () => {
    // Stored settings made by the desktop build after its bot completed level 1.
    const desktopData = runDesktop(['--autoplay', '--levels', '1']);
    const context = await browser.newContext(phone);
    try {
      await putStored(context, base, 'prefs.db', fs.readFileSync(path.join(desktopData, 'prefs.db')));
      const page = await openGame(context, `${base}/?trace`);
      assert.equal((await lastTrace(page)).CurrentLevel, 2, 'the page did not read the stored level');
      await touchDrag(page, [[270, 700], [270, 450]], { holdMs: 500 });
      await saved(page);
      const before = prefsOf(await readDatabase(page, 'prefs.db'));

      await page.reload();
      await waitFor(page, () => Module.tesseraPage && Module.tesseraPage.frames > 0, 'the first frame after the reload');
      assert.equal((await lastTrace(page)).CurrentLevel, 2, 'the reload lost the level');
      await saved(page);
      const reloaded = prefsOf(await readDatabase(page, 'prefs.db'));
      assert.equal(reloaded.CurrentLevel, 2);
      assert.equal(reloaded['CurrentLevel#chk'], before['CurrentLevel#chk']);
      assert.equal(reloaded.vexo_InstallTime, before.vexo_InstallTime, 'the install time was not kept');
      assert.equal(reloaded.global_Session_Count, before.global_Session_Count + 1, 'the session count was not kept');
      for (const key of Object.keys(before)) assert.ok(key in reloaded, `the stored setting ${key} was lost`);
    } finally {
      await context.close();
    }
  });

  it('starts with the defaults from a damaged stored database and keeps the damaged file aside', async () => {
    const context = await browser.newContext(phone);
    try {
      const damaged = Buffer.alloc(8192, 'not a settings store; ');
      await putStored(context, base, 'prefs.db', damaged);
      const page = await openGame(context, `${base}/?trace`);
      assert.equal((await lastTrace(page)).CurrentLevel, 1);
      const files = await page.evaluate(() => FS.readdir('/data'));
      assert.ok(files.includes('prefs-damaged-1.db'), `no damaged file kept aside: ${files.join(' ')}`);
      assert.deepEqual(Buffer.from(await readStored(page, 'prefs-damaged-1.db')), damaged);
      assert.ok(page.log.some((l) => /was damaged/.test(l)), 'the damage was not reported');
      await saved(page);
      const fresh = prefsOf(await readDatabase(page, 'prefs.db'));
      assert.equal(fresh.global_Session_Count, 1);

      // The file aside and the fresh store are both in IndexedDB: a reload finds them again.
      await page.reload();
      await waitFor(page, () => Module.tesseraPage && Module.tesseraPage.frames > 0, 'the first frame after the reload');
      const again = await page.evaluate(() => FS.readdir('/data'));
      assert.ok(again.includes('prefs-damaged-1.db') && !again.includes('prefs-damaged-2.db'), again.join(' '));
    } finally {
      await context.close();
    }
  });

  it('downloads the settings file through fetch and keeps it in the data folder', async () => {
    const context = await browser.newContext(phone);
    try {
      const page = await openGame(context, `${base}/?settings-server=/srv/`);
      await waitFor(page, () => FS.readdir('/data').some((f) => f.endsWith('_XML_CONSTANTS_Android.xml')),
                    'the downloaded settings file in the data folder');
      const name = (await page.evaluate(() => FS.readdir('/data'))).find((f) => f.endsWith('_XML_CONSTANTS_Android.xml'));
      assert.deepEqual(Buffer.from(await readStored(page, name)), settingsFile);
      assert.ok(requests.some((p) => p === `/srv/${name}`), requests.join(' '));
    } finally {
      await context.close();
    }
  });
});
