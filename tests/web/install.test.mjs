// The page as an app a player installs: Chromium's own installability check, the manifest's
// fields, and icons that are the game's own drawing and survive a launcher's mask.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, it } from 'node:test';

import { analysePixels, desktop, launchProfile, openGame, pageAndBrowser, pageDir, repo, similarity, waitFor } from './harness.mjs';

const phone = { viewport: { width: 540, height: 960 }, deviceScaleFactor: 1, hasTouch: true };
const iconsDir = path.join(repo, 'src/app/web/icons');

// Per row, how far each pixel is from the sky (the row's first pixel): the vehicle's pixels, and
// the farthest of them from the centre as a share of the side.
async function vehicleOf(page, png) {
  return analysePixels(page, [png], ([{ data, width, height }]) => {
    let count = 0, reach = 0;
    for (let y = 0; y < height; y++) {
      const s = y * width * 4;
      for (let x = 0; x < width; x++) {
        const i = s + x * 4;
        const d = Math.max(Math.abs(data[i] - data[s]), Math.abs(data[i + 1] - data[s + 1]), Math.abs(data[i + 2] - data[s + 2]));
        if (d <= 24) continue;
        count++;
        reach = Math.max(reach, Math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) / width);
      }
    }
    return { width, height, share: count / (width * height), reach };
  });
}

describe('the installable page', () => {
  const env = pageAndBrowser();

  it('passes Chromium\'s installability check with its manifest, icons and service worker', async () => {
    const context = await launchProfile(phone);
    try {
      const page = await openGame(context, `${env.base}/`);
      await waitFor(page, () => window.tesseraOffline && window.tesseraOffline.ready && !!navigator.serviceWorker.controller,
                    'the service worker to control the page');
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));

      const { url, errors, data } = await cdp.send('Page.getAppManifest');
      assert.equal(url, `${env.base}/manifest.webmanifest`);
      assert.deepEqual(errors, []);
      const m = JSON.parse(data);
      assert.equal(m.name, 'Tessera');
      assert.ok(m.short_name && m.short_name.length <= 12, `short name: ${m.short_name}`);
      assert.equal(m.display, 'standalone');
      assert.equal(m.orientation, 'portrait');
      // The menu's sky: the splash screen and the title bar match the game's first look.
      const look = JSON.parse(fs.readFileSync(path.join(repo, 'assets/data/collection.json'), 'utf8')).DayNight_Manager.day;
      assert.equal(m.theme_color.toUpperCase(), '#' + look.backgroundTop.slice(0, 6).toUpperCase());
      assert.equal(m.background_color.toUpperCase(), '#' + look.backgroundMiddle.slice(0, 6).toUpperCase());

      // Each icon as the browser fetches it, at the size the manifest says.
      const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
        const img = new Image();
        img.src = new URL(icon.src, location.href).href;
        await img.decode();
        return { ...icon, got: `${img.naturalWidth}x${img.naturalHeight}` };
      })), m.icons);
      for (const icon of icons) assert.equal(icon.got, icon.sizes, `${icon.src} is ${icon.got}`);
      const has = (sizes, purpose) => icons.some((i) => i.sizes === sizes && (i.purpose || 'any').split(' ').includes(purpose));
      assert.ok(has('192x192', 'any') && has('512x512', 'any') && has('512x512', 'maskable'), JSON.stringify(m.icons));
    } finally {
      await context.close();
    }
  });

  it('has the icons that `tessera icons` draws, with the vehicle inside the maskable one\'s safe circle', async () => {
    const out = fs.mkdtempSync(path.join(os.tmpdir(), 'tessera-icons-'));
    execFileSync(desktop, ['icons', '--out', out], { stdio: ['ignore', 'pipe', 'inherit'],
                                                       env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
    const context = await env.browser.newContext();
    try {
      const page = await context.newPage();
      await page.goto(`${env.base}/blank`);
      for (const name of fs.readdirSync(iconsDir)) {
        const committed = fs.readFileSync(path.join(iconsDir, name));
        // The build packs the icons tighter (zopflipng): the same pixels, not the same bytes.
        const served = await similarity(page, committed, fs.readFileSync(path.join(pageDir, 'icons', name)), 0);
        assert.equal(served.share, 1, `build/web has an old ${name} ${served.why || ''}`);
        const drawn = fs.readFileSync(path.join(out, name));
        const { share, why } = await similarity(page, committed, drawn, 8);
        assert.ok(share >= 0.99, `${why || ''} ${name} is not what \`tessera icons\` draws now ` +
                                 `(${(share * 100).toFixed(2)} % alike; new ones in ${out})`);
        const v = await vehicleOf(page, committed);
        assert.ok(v.share > 0.05, `${name}: hardly any vehicle (${(v.share * 100).toFixed(1)} % of the pixels)`);
        // A maskable icon may be cut to a circle of 80 % of its side.
        if (name.includes('maskable')) assert.ok(v.reach <= 0.4, `${name}: the vehicle reaches ${v.reach.toFixed(3)} of the side from the centre`);
      }
    } finally {
      await context.close();
    }
  });
});
