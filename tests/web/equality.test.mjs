// The game's results on the web equal the desktop's: the same headless core, compiled to
// WebAssembly and run under node, plays the whole cycle of levels with one seed and prints the
// same level lines and frame counts as the desktop program.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const root = path.resolve(import.meta.dirname, '../..');
const siteDir = path.resolve(root, process.env.TC_WEB_DIR ?? 'build-web');
const nativeProgram = path.resolve(root, process.env.TC_NATIVE ?? 'build/bin/tunnelcrown');
const webProgram = path.join(siteDir, 'node', 'tunnelcrown-node.js');
// Once round the cycle and into the next round, so the wrap-around is compared too.
const levels = readdirSync(path.join(root, 'assets', 'levels')).filter((name) => name.endsWith('.level')).length + 1;

function play(command, args, seed) {
  const data = mkdtempSync(path.join(tmpdir(), 'tunnelcrown-equal-'));
  try {
    const run = spawnSync(command, [...args, '--headless', '--autoplay', '--levels', String(levels), '--seed', String(seed), '--data-dir', data], { encoding: 'utf8', maxBuffer: 1 << 24 });
    if (run.error) throw run.error;
    // A level the bot cannot finish ends the run early (exit code 3): it must end alike on both.
    const lines = run.stdout.split('\n').filter((line) => /^Level \d|^tunnelcrown: done after/.test(line));
    return { lines, status: run.status };
  } finally {
    rmSync(data, { recursive: true, force: true });
  }
}

for (const seed of [1, 9]) {
  test(`seed ${seed} plays the whole cycle alike on the desktop and in WebAssembly`, () => {
    const desktop = play(nativeProgram, [], seed);
    const web = play(process.execPath, [webProgram], seed);
    assert.ok(desktop.lines.length >= 2, `the desktop played: ${desktop.lines.join(' / ')}`);
    assert.deepEqual(web, desktop);
  });
}
