// The browser build in a real browser: Debian's Chromium, headless, WebGL 2 through SwiftShader,
// at a phone's size with touch. Each check reads what the page shows (its canvas) or prints (its
// console), as a person with the developer tools open would.
//
//   node --test tests/web/            (make test-web does this after make web)
//   TC_WEB_DIR   the built site (default build-web)
//   TC_NATIVE    the desktop program, for the level lines to compare with (default build/bin/tunnelcrown)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { chromium } from 'playwright-core';

import { launchBrowser, openPhone, serveSite } from './harness.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const siteDir = path.resolve(root, process.env.TC_WEB_DIR ?? 'build-web');
const nativeProgram = path.resolve(root, process.env.TC_NATIVE ?? 'build/bin/tunnelcrown');
const seed = 5;

let server;
let browser;

before(async () => {
  server = await serveSite(siteDir);
  browser = await launchBrowser(chromium);
});

after(async () => {
  await browser?.close();
  server?.close();
});

// The desktop program's headless lines for the same levels and seed, in a fresh data folder.
function nativeLines(levels) {
  const data = mkdtempSync(path.join(tmpdir(), 'tunnelcrown-native-'));
  try {
    const output = execFileSync(nativeProgram, ['--headless', '--autoplay', '--levels', String(levels), '--seed', String(seed), '--data-dir', data], { encoding: 'utf8' });
    return output.split('\n').filter((line) => /^Level \d|^tunnelcrown: done after/.test(line));
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

test('the first frame renders the level at the phone\'s pixel ratio', async () => {
  const phone = await openPhone(browser, server.url, '/', { pixelRatio: 3 });
  try {
    await phone.firstFrame();
    // Drawn on the CPU at three times the pixels, a frame takes its time here.
    await phone.untilFrame(5, 120_000);
    const picture = await phone.page.evaluate(async () => {
      const canvas = document.getElementById('canvas');
      const bitmap = await createImageBitmap(canvas);
      const copy = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      copy.drawImage(bitmap, 0, 0);
      const pixels = copy.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const colours = new Set();
      for (let i = 0; i < pixels.length; i += 4 * 97) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      return { width: canvas.width, height: canvas.height, colours: colours.size, loadingShown: !document.getElementById('loading').classList.contains('hidden') };
    });
    assert.deepEqual([picture.width, picture.height], [390 * 3, 844 * 3]);
    assert.ok(picture.colours > 20, `the canvas shows ${picture.colours} colours`);
    assert.equal(picture.loadingShown, false);
    const shots = path.join(siteDir, '..', path.basename(siteDir) + '-shots');
    mkdirSync(shots, { recursive: true });
    await phone.page.screenshot({ path: path.join(shots, 'first-frame.png') });
  } finally {
    await phone.close();
  }
});

test('a touch drag steers the digger the way of the drag', async () => {
  const phone = await openPhone(browser, server.url, '/');
  try {
    await phone.firstFrame();
    await phone.untilFrame(30);
    const start = await phone.report();
    // A finger goes down mid-screen and drags to the right, then holds there.
    await phone.touch('touchStart', 195, 500);
    for (let x = 205; x <= 295; x += 10) await phone.touch('touchMove', x, 500);
    await phone.waitGameSeconds(1.2);
    const held = await phone.report();
    await phone.touch('touchEnd', 295, 500);
    const moved = { x: held.player.x - start.player.x, z: held.player.z - start.player.z };
    assert.ok(moved.x > 0.5, `the digger went ${moved.x.toFixed(2)} to the right`);
    assert.ok(moved.x > Math.abs(moved.z), `mostly to the right: ${JSON.stringify(moved)}`);
  } finally {
    await phone.close();
  }
});

test('a tap on the result screen\'s button presses it', async () => {
  const phone = await openPhone(browser, server.url, '/');
  try {
    await phone.firstFrame();
    await phone.untilFrame(30);
    // The tutorial's crown lies straight up the screen: a finger dragged up and held digs there.
    await phone.touch('touchStart', 195, 640);
    for (let y = 630; y >= 540; y -= 10) await phone.touch('touchMove', 195, y);
    const shown = await phone.untilReport((now) => now.button);
    await phone.touch('touchEnd', 195, 540);
    assert.ok(shown, 'the win screen came up with a button to tap');
    // A short pause, as a person reads the screen, then one tap on the button.
    await phone.page.waitForTimeout(1000);
    const { button } = await phone.report();
    await phone.touch('touchStart', button.x, button.y);
    await phone.touch('touchEnd', button.x, button.y);
    const next = await phone.untilLine(/^tunnelcrown: scene '(?!Tutorial)/, 30_000);
    assert.match(next, /scene '\w+' after/);
  } finally {
    await phone.close();
  }
});

test('the autoplay address wins two levels with the desktop\'s lines, and a reload keeps the progress', async () => {
  const expected = nativeLines(2);
  assert.match(expected[0], /^Level 1 Tutorial: won/);
  assert.match(expected[1], /^Level 2 \w+: won/);
  const phone = await openPhone(browser, server.url, `/?autoplay&levels=2&seed=${seed}`);
  try {
    await phone.untilLine(/^tunnelcrown: done after/, 300_000);
    assert.deepEqual(phone.lines.filter((line) => /^Level \d|^tunnelcrown: done after/.test(line)), expected);
    const lastScene = /in scene '(\w+)'/.exec(expected[2])[1];
    // The same browser storage, the page opened again: the game starts where the player was.
    await phone.open('/');
    await phone.firstFrame();
    await phone.untilFrame(5);
    assert.equal((await phone.report()).scene, lastScene);
  } finally {
    await phone.close();
  }
});

test('a hidden tab stops game time, and the player comes back to the pause panel', async () => {
  const phone = await openPhone(browser, server.url, '/');
  try {
    await phone.firstFrame();
    await phone.untilFrame(20);
    await phone.setHidden(true);
    const hidden = await phone.report();
    await phone.page.waitForTimeout(1500);
    const stillHidden = await phone.report();
    assert.equal(stillHidden.frame, hidden.frame);
    assert.equal(stillHidden.time, hidden.time);
    // Shown again, the page draws on but the game waits on its pause panel.
    await phone.setHidden(false);
    const paused = await phone.untilFrame(hidden.frame + 10);
    assert.ok(paused.time - hidden.time < 0.1, `game time ran ${paused.time - hidden.time} s behind the panel`);
    // Esc closes the panel, as on the desktop, and the game runs on from where it stood.
    await phone.page.keyboard.press('Escape');
    const start = Date.now();
    let resumed = paused;
    while (resumed.time <= paused.time + 0.1 && Date.now() - start < 30_000) {
      await phone.page.waitForTimeout(200);
      resumed = await phone.report();
    }
    assert.ok(resumed.time > paused.time + 0.1, 'game time runs again once the panel is closed');
  } finally {
    await phone.close();
  }
});

test('the pause panel\'s SAVE REPLAY downloads the level\'s replay, which the desktop program plays', async () => {
  const phone = await openPhone(browser, server.url, '/');
  try {
    await phone.firstFrame();
    await phone.untilFrame(30);
    // A stroke of play, then the pause key.
    await phone.touch('touchStart', 195, 600);
    for (let y = 590; y >= 540; y -= 10) await phone.touch('touchMove', 195, y);
    await phone.waitGameSeconds(0.5);
    await phone.touch('touchEnd', 195, 540);
    await phone.page.keyboard.press('Escape');
    const shown = await phone.untilReport((now) => now.saveReplay, 30_000);
    assert.ok(shown, 'the pause panel offers SAVE REPLAY');
    const download = phone.page.waitForEvent('download', { timeout: 30_000 });
    await phone.touch('touchStart', shown.saveReplay.x, shown.saveReplay.y);
    await phone.touch('touchEnd', shown.saveReplay.x, shown.saveReplay.y);
    const file = await (await download).path();
    assert.match((await download).suggestedFilename(), /^tunnelcrown-Tutorial-\d+\.tcr$/);
    // A valid replay of this build: the desktop program plays it through, headless.
    const output = execFileSync(nativeProgram, ['--headless', '--replay', file], { encoding: 'utf8' });
    assert.match(output, /^tunnelcrown: done after \d+ frames in scene 'Tutorial'$/m);
  } finally {
    await phone.close();
  }
});
