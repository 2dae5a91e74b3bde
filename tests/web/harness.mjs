// What the browser test stands on: a static server for the built site on 127.0.0.1, Debian's
// Chromium started through playwright-core, and a phone — a page at 390 x 844 CSS pixels with
// touch — whose console lines are collected and whose fingers are driven over DevTools.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const kinds = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
};

export function serveSite(folder) {
  if (!existsSync(path.join(folder, 'index.html'))) throw new Error(`no build in ${folder} (run make web)`);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(folder, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kinds[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}`;
      resolve(server);
    });
  });
}

// Debian's Chromium, found on the PATH; the browser playwright would download is never used.
export function launchBrowser(chromium) {
  const executablePath = process.env.TC_CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return chromium.launch({
    executablePath,
    headless: true,
    args: [
      // WebGL 2 on the CPU: ANGLE over SwiftShader, as no GPU is here.
      '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      // Nothing talks to the network but the page to its server.
      '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      // A test's page keeps its full frame rate while another test's is in front.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
    ],
  });
}

const report = /^tunnelcrown: report scene '([^']*)' frame (\d+) time ([\d.e+-]+)(?: player ([\d.e+-]+) ([\d.e+-]+))?(?: button ([\d.e+-]+) ([\d.e+-]+))?(?: save-replay ([\d.e+-]+) ([\d.e+-]+))?(?: frame-ms ([\d.e+-]+))?/;

export async function openPhone(browser, origin, address, { pixelRatio = 1 } = {}) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: pixelRatio, isMobile: true, hasTouch: true, acceptDownloads: true,
  });
  const page = await context.newPage();
  const devtools = await context.newCDPSession(page);
  const phone = {
    page,
    lines: [],
    waiters: [],
    async open(where) {
      this.lines.length = 0;
      await page.goto(origin + where);
    },
    // Resolves with the first line (seen or to come) that matches.
    untilLine(pattern, timeout = 60_000, from = 0) {
      const seen = this.lines.slice(from).find((line) => pattern.test(line));
      if (seen) return Promise.resolve(seen);
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no console line ${pattern} in ${timeout} ms; last lines:\n${this.lines.slice(-8).join('\n')}`)), timeout);
        this.waiters.push({ pattern, resolve: (line) => { clearTimeout(timer); resolve(line); } });
      });
    },
    firstFrame() {
      return this.untilLine(/^tunnelcrown: first frame after/);
    },
    // Where the game stands now, as the page prints it.
    async report() {
      const from = this.lines.length;
      await page.evaluate(() => Module._tc_web_report());
      const match = report.exec(await this.untilLine(report, 10_000, from));
      const [, scene, frame, time, x, z, buttonX, buttonY, saveX, saveY, frameMs] = match;
      return {
        scene, frame: Number(frame), time: Number(time), player: x === undefined ? null : { x: Number(x), z: Number(z) },
        button: buttonX === undefined ? null : { x: Number(buttonX), y: Number(buttonY) },
        saveReplay: saveX === undefined ? null : { x: Number(saveX), y: Number(saveY) },
        frameMs: frameMs === undefined ? null : Number(frameMs),
      };
    },
    async untilFrame(frame, timeout = 60_000) {
      const end = Date.now() + timeout;
      for (;;) {
        const now = await this.report();
        if (now.frame >= frame) return now;
        if (Date.now() > end) throw new Error(`the game is at frame ${now.frame}, not ${frame}`);
        await page.waitForTimeout(100);
      }
    },
    // The first report within `timeout` for which `wanted` holds; null if none came.
    async untilReport(wanted, timeout = 60_000) {
      for (const end = Date.now() + timeout; Date.now() < end; await page.waitForTimeout(200)) {
        const now = await this.report();
        if (wanted(now)) return now;
      }
      return null;
    },
    async waitGameSeconds(seconds) {
      const start = await this.report();
      for (;;) {
        await page.waitForTimeout(100);
        if ((await this.report()).time >= start.time + seconds) return;
      }
    },
    // One finger, in CSS pixels of the page.
    touch(type, x, y) {
      const touchPoints = type === 'touchEnd' ? [] : [{ x, y, id: 1 }];
      return devtools.send('Input.dispatchTouchEvent', { type, touchPoints });
    },
    // What the browser does when the tab goes to the background, or comes back.
    setHidden(hidden) {
      return page.evaluate((hide) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);
    },
    close() {
      return context.close();
    },
  };
  page.on('console', (message) => {
    const line = message.text();
    phone.lines.push(line);
    phone.waiters = phone.waiters.filter((waiter) => {
      if (!waiter.pattern.test(line)) return true;
      waiter.resolve(line);
      return false;
    });
  });
  page.on('pageerror', (error) => phone.lines.push('page error: ' + error.message));
  await phone.open(address);
  return phone;
}
