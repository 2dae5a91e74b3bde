// make bench-web: how the browser build does against the desktop, in one run of each.
//   - the simulation's time per frame: the same headless core, WebAssembly under node against the
//     desktop program, both playing the same levels with the same seed (the start-up of each, a
//     run of no frames, is taken off);
//   - in headless Chromium at phone size: time from opening the page to the first frame, the frame
//     rate while the bot plays, and the CPU time of a frame (game and render calls; SwiftShader
//     draws on the CPU, so the GPU's share shows up elsewhere here than on a phone);
//   - the download: wasm, js and data, each gzipped as a server sends them.
// Prints a table and writes the figures to DIR/bench.json.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { chromium } from 'playwright-core';

import { launchBrowser, openPhone, serveSite } from './harness.mjs';

const siteDir = process.env.TC_WEB_DIR;
const nativeProgram = process.env.TC_NATIVE;
const webProgram = path.join(siteDir, 'node', 'tunnelcrown-node.js');
const seed = 1;
const levels = 6;
const repeats = 3;

function timedRun(command, args) {
  const data = mkdtempSync(path.join(tmpdir(), 'tunnelcrown-bench-'));
  try {
    const start = process.hrtime.bigint();
    const output = execFileSync(command, [...args, '--data-dir', data], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const frames = Number(/done after (\d+) frames/.exec(output)?.[1] ?? 0);
    return { seconds, frames };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

// The fastest of a few runs, less the fastest start-up.
function simulationMsPerFrame(command, prefix) {
  const best = (args) => Math.min(...Array.from({ length: repeats }, () => timedRun(command, [...prefix, ...args]).seconds));
  const play = timedRun(command, [...prefix, '--headless', '--autoplay', '--levels', String(levels), '--seed', String(seed)]);
  const playSeconds = best(['--headless', '--autoplay', '--levels', String(levels), '--seed', String(seed)]);
  const startSeconds = best(['--headless', '--frames', '0']);
  return { msPerFrame: (1000 * (playSeconds - startSeconds)) / play.frames, frames: play.frames };
}

const native = simulationMsPerFrame(nativeProgram, []);
const wasm = simulationMsPerFrame(process.execPath, [webProgram]);

const sizes = {};
for (const name of ['tunnelcrown.wasm', 'tunnelcrown.js', 'tunnelcrown.data']) {
  const bytes = readFileSync(path.join(siteDir, name));
  sizes[name] = { bytes: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
}
const gzippedTotal = Object.values(sizes).reduce((sum, size) => sum + size.gzipped, 0);

const server = await serveSite(siteDir);
const browser = await launchBrowser(chromium);
let page;
try {
  const phone = await openPhone(browser, server.url, `/?autoplay&levels=2&seed=${seed}`);
  await phone.firstFrame();
  const firstFrameMs = await phone.page.evaluate(() => Module.tcFirstFrameMs);
  const before = await phone.untilFrame(60);
  const wallStart = Date.now();
  await phone.page.waitForTimeout(5000);
  const afterwards = await phone.report();
  const framesPerSecond = (afterwards.frame - before.frame) / ((Date.now() - wallStart) / 1000);
  page = { firstFrameMs, framesPerSecond, frameMs: afterwards.frameMs };
  await phone.close();
} finally {
  await browser.close();
  server.close();
}

const results = {
  simulation: { levels, seed, frames: native.frames, nativeMsPerFrame: native.msPerFrame, wasmMsPerFrame: wasm.msPerFrame, ratio: wasm.msPerFrame / native.msPerFrame },
  browser: page,
  download: { ...sizes, gzippedTotal },
};
writeFileSync(path.join(siteDir, 'bench.json'), JSON.stringify(results, null, 2) + '\n');
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
console.log(`simulation per frame (${levels} levels, seed ${seed}, ${native.frames} frames): desktop ${native.msPerFrame.toFixed(3)} ms, WebAssembly ${wasm.msPerFrame.toFixed(3)} ms, ratio ${results.simulation.ratio.toFixed(2)}`);
console.log(`browser (headless Chromium, SwiftShader, 390 x 844): first frame after ${Math.round(page.firstFrameMs)} ms, ${page.framesPerSecond.toFixed(1)} frames/s, ${page.frameMs.toFixed(2)} ms of CPU a frame`);
console.log(`download: ${Object.entries(sizes).map(([name, size]) => `${name} ${mb(size.bytes)} (${mb(size.gzipped)} gzipped)`).join(', ')}; ${mb(gzippedTotal)} gzipped in all`);
