// Plays session.script in the web build in headless Chromium, with real touch events,
// and compares each screenshot with the desktop build's frame of the same script.
// Also measures the page: load to the first frame of the title (wall clock, as a
// visitor sees it) and the time of a salon frame. Fails on any error the page logs.
// usage: node session.js WEB_DIR REFERENCE_DIR OUT_DIR   (needs puppeteer-core on NODE_PATH)
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [webDir, referenceDir, outDir] = process.argv.slice(2);
const chromium = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
const scriptFile = path.join(__dirname, 'session.script');
// The two builds draw with different rasterisers (llvmpipe and Chromium's software GL):
// a pixel counts as different past this much on a channel, and a frame may have a few.
const kChannelTolerance = 24;
const kDifferentShare = 0.01;
const kCssWidth = 384, kCssHeight = 512, kPixelRatio = 2;  // a 768 x 1024 frame, as headless
const kDesignHeight = 1024;

function readScript(file) {
  const byFrame = new Map();
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [frame, kind, ...args] = line.split(/\s+/);
    if (!byFrame.has(Number(frame))) byFrame.set(Number(frame), []);
    byFrame.get(Number(frame)).push({ kind, args });
  }
  return byFrame;
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  process.argv[2] = webDir;  // serve.js reads its folder and port from the arguments
  process.argv[3] = '0';
  const server = require(path.join(__dirname, '../../scripts/web/serve.js'));
  await new Promise((resolve) => server.listening ? resolve() : server.once('listening', resolve));
  const base = `http://127.0.0.1:${server.address().port}/velmora.html`;

  const args = ['--disable-gpu', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  const problems = [];
  const figures = {};
  try {
    const page = await browser.newPage();
    page.on('console', (m) => { if (m.type() === 'error') problems.push('console error: ' + m.text()); });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
    await page.setViewport({ width: kCssWidth, height: kCssHeight, deviceScaleFactor: kPixelRatio,
                             hasTouch: true, isMobile: true });

    // As a visitor: the page's own frames on the wall clock.
    const started = Date.now();
    await page.goto(base, { waitUntil: 'load' });
    await page.waitForFunction('window.Module && Module.velmoraFirstFrame !== undefined', { timeout: 120000 });
    figures.firstFrameMs = Math.round(await page.evaluate('Module.velmoraFirstFrame'));
    // The title fades in from black: the first frame it shows in (checked at every frame the
    // page presents; the context is the game's own, asked for only once the game has made it).
    figures.titleShownMs = Math.round(await page.waitForFunction(() => {
      const gl = Module.canvas.getContext('webgl');
      const pixel = new Uint8Array(4);
      gl.readPixels(gl.drawingBufferWidth >> 1, gl.drawingBufferHeight >> 2, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      return pixel[0] + pixel[1] + pixel[2] > 0 ? performance.now() : false;
    }, { polling: 'raf', timeout: 60000 }).then((h) => h.jsonValue()));
    figures.firstFrameWallMs = Date.now() - started;

    // The session: fixed steps, driven from here.
    await page.goto(base + '?steps=manual', { waitUntil: 'load' });
    await page.waitForFunction('window.Module && Module.calledRun && Module._velmora_web_step', { timeout: 120000 });
    const cdp = await page.target().createCDPSession();
    const script = readScript(scriptFile);
    const last = Math.max(...script.keys());
    let frame = 0;
    const step = (n) => page.evaluate((count) => Module._velmora_web_step(count), n);
    const touch = (type, id, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: x / kPixelRatio, y: (kDesignHeight - y) / kPixelRatio, id }],
    });
    for (const f of [...script.keys()].sort((a, b) => a - b)) {
      if (f > frame) await step(f - frame);
      frame = f;
      const shots = [];
      for (const c of script.get(f)) {
        const [id, x, y] = c.args.map(Number);
        if (c.kind === 'down') await touch('touchStart', id, x, y);
        else if (c.kind === 'move') await touch('touchMove', id, x, y);
        else if (c.kind === 'up') await touch('touchEnd', id, x, y);
        else if (c.kind === 'screenshot') shots.push(c.args[0]);
        else throw new Error(`session.script: the web session cannot play '${c.kind}'`);
      }
      await step(1);
      frame = f + 1;
      for (const name of shots) await compare(page, name, problems, figures);
      if (f >= last) break;
    }
    // The salon at rest after the cut: the time the page spends on one frame.
    // Each frame is read back (one pixel), so the figure holds the drawing too, not only its commands.
    figures.salonFrameMs = Number((await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl');
      const pixel = new Uint8Array(4);
      const begin = performance.now();
      for (let i = 0; i < 120; ++i) {
        Module._velmora_web_step(1);
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      }
      return (performance.now() - begin) / 120;
    })).toFixed(2));
    // Turned to landscape: the frame follows the canvas, at the device pixel ratio.
    await page.setViewport({ width: 512, height: 384, deviceScaleFactor: kPixelRatio, hasTouch: true, isMobile: true });
    await step(1);
    const turned = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    if (turned[0] !== 1024 || turned[1] !== 768) problems.push(`resize: the frame is ${turned.join('x')}, not 1024x768`);
    await checkSound(page, problems, figures);
    await checkStorage(browser, page, base, problems);
  } finally {
    await browser.close();
    server.close();
  }
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
  console.log('figures: ' + JSON.stringify(figures));
  for (const p of problems) console.log('FAIL ' + p);
  return problems.length === 0 ? 0 : 1;
}

// The session's sounds reached WebAudio: decoded by the browser, and played.
async function checkSound(page, problems, figures) {
  const sound = await page.evaluate(async () => {
    const a = Module.velmoraAudio;
    if (!a) return { error: 'no AudioContext' };
    const buffers = Object.values(a.buffers);
    // What the browser's decoder costs: the longest track of the pack, decoded again.
    const bytes = FS.readFile('/assets/sound/background1.mp3');
    const begin = performance.now();
    const track = await a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
    return { decoded: buffers.filter((b) => b instanceof AudioBuffer).length, pending: buffers.length -
             buffers.filter((b) => b instanceof AudioBuffer).length, music: !!a.voices[0],
             trackSeconds: track.duration, decodeMs: performance.now() - begin };
  });
  if (sound.error) return problems.push('sound: ' + sound.error);
  if (sound.decoded === 0 || !sound.music) problems.push('sound: nothing was decoded or no music played');
  figures.soundsDecoded = sound.decoded;
  figures.mp3DecodeMs = { seconds: Number(sound.trackSeconds.toFixed(2)), ms: Number(sound.decodeMs.toFixed(1)) };
}

// Settings the game flushed are in the browser's storage even when the tab is closed
// at once: the stored bytes are the ones the game wrote.
async function checkStorage(browser, page, base, problems) {
  const file = '/velmora-data/UserDefault.plist';
  await page.waitForFunction(() => Module.velmoraPersisted > 0, { timeout: 30000 });
  const [written, pushes] = await page.evaluate((f) => {
    const before = Module.velmoraPersisted;
    Module.velmoraPersist();  // as the tab's closing does; a push of what is there already
    return [Array.from(FS.readFile(f)), before];
  }, file);
  await page.waitForFunction((n) => Module.velmoraPersisted > n, { timeout: 30000 }, pushes);
  await page.close();
  const next = await browser.newPage();
  await next.goto(base + '?steps=manual', { waitUntil: 'load' });
  const stored = await next.evaluate((f) => new Promise((resolve) => {
    const open = indexedDB.open('/velmora-data');
    open.onerror = () => resolve(null);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(f);
      get.onsuccess = () => resolve(get.result && get.result.contents ? Array.from(get.result.contents) : null);
      get.onerror = () => resolve(null);
    };
  }), file);
  if (!stored) problems.push('storage: no settings in the browser after the tab was closed');
  else if (stored.length !== written.length || stored.some((b, i) => b !== written[i]))
    problems.push('storage: the stored settings differ from what the game wrote');

  // Escape on the title is the back key, which the title hands to the host (action 16).
  const log = [];
  next.on('console', (m) => log.push(m.text()));
  await next.waitForFunction('window.Module && Module.calledRun && Module._velmora_web_step', { timeout: 120000 });
  await next.evaluate(() => Module._velmora_web_step(120));
  await next.keyboard.press('Escape');
  await next.evaluate(() => Module._velmora_web_step(5));
  if (!log.some((line) => /action 16\b/.test(line))) problems.push('keys: Escape on the title did not reach the host');
  await next.close();
}

// The canvas's pixels against the desktop build's PNG of the same frame, in the page.
async function compare(page, name, problems, figures) {
  const reference = fs.readFileSync(path.join(referenceDir, name)).toString('base64');
  const result = await page.evaluate(async (referencePng, tolerance) => {
    const canvas = document.getElementById('canvas');
    const image = new Image();
    image.src = 'data:image/png;base64,' + referencePng;
    await image.decode();
    const w = canvas.width, h = canvas.height;
    const read = (source) => {
      const c = document.createElement('canvas');
      c.width = w; c.height = h;
      const g = c.getContext('2d', { willReadFrequently: true });
      g.drawImage(source, 0, 0);
      return g.getImageData(0, 0, w, h).data;
    };
    if (image.width !== w || image.height !== h)
      return { error: `frame ${w}x${h}, reference ${image.width}x${image.height}` };
    const ours = read(canvas), theirs = read(image);
    let different = 0, worst = 0;
    for (let i = 0; i < ours.length; i += 4) {
      let d = 0;
      for (let k = 0; k < 3; ++k) d = Math.max(d, Math.abs(ours[i + k] - theirs[i + k]));
      worst = Math.max(worst, d);
      if (d > tolerance) ++different;
    }
    return { share: different / (w * h), worst, png: canvas.toDataURL('image/png').split(',')[1] };
  }, reference, kChannelTolerance);
  if (result.error) {
    problems.push(`${name}: ${result.error}`);
    return;
  }
  fs.writeFileSync(path.join(outDir, name), Buffer.from(result.png, 'base64'));
  figures[name] = { differentShare: Number(result.share.toFixed(5)), worstChannel: result.worst };
  if (result.share > kDifferentShare)
    problems.push(`${name}: ${(100 * result.share).toFixed(2)}% of the pixels differ from the desktop's ` +
                  `(more than ${kChannelTolerance} on a channel); see ${path.join(outDir, name)}`);
}

main().then((status) => process.exit(status), (error) => {
  console.log('FAIL ' + (error && error.stack || error));
  process.exit(1);
});
