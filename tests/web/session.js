// Plays session.script in the web build in headless Chromium, with real touch events,
// and compares each screenshot with the desktop build's frame of the same script.
// Also measures the page: load to the first frame of the title (wall clock, as a
// visitor sees it) and the time of a salon frame. Fails on any error the page logs.
// The session also saves a photo to the album, which must arrive as one download, and
// opens a link behind the grown-up's gate, which must open one new tab only once the gate
// is passed, at the address the desktop build opened.
// usage: node session.js WEB_DIR REFERENCE_DIR OUT_DIR DESKTOP_LOG   (needs puppeteer-core on NODE_PATH)
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [webDir, referenceDir, outDir, desktopLog] = process.argv.slice(2);
const chromium = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
const scriptFile = path.join(__dirname, 'session.script');
// The two builds draw with different rasterisers (llvmpipe and Chromium's software GL):
// a pixel counts as different past this much on a channel, and a frame may have a few.
const kChannelTolerance = 24;
const kDifferentShare = 0.01;
const kCssWidth = 384, kCssHeight = 512, kPixelRatio = 2;  // a 768 x 1024 frame, as headless
const kDesignHeight = 1024;
const kTimedAfter = 'scissors.png', kTimedFrames = 120;  // the script leaves the salon alone then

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
    const exits = await watchWaysOut(browser, page, outDir);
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
        else if (c.kind === 'reply') exits.reply = c.args[1];
        else throw new Error(`session.script: the web session cannot play '${c.kind}'`);
      }
      exits.frame = f;
      await step(1);
      frame = f + 1;
      for (const name of shots) await compare(page, name, problems, figures);
      if (shots.includes(kTimedAfter)) {
        const next = Math.min(...[...script.keys()].filter((k) => k > f));
        if (next - frame < kTimedFrames) throw new Error(`session.script: keep ${kTimedFrames} frames free after ${kTimedAfter}`);
        figures.salonFrameMs = await timeFrames(page, kTimedFrames);
        frame += kTimedFrames;
      }
      if (f >= last) break;
    }
    exits.watching = false;
    checkWaysOut(exits, script, problems);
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

// The salon at rest after the cut: the time the page spends on one frame. Each frame is
// read back (one pixel), so the figure holds the drawing too, not only its commands.
async function timeFrames(page, count) {
  return Number((await page.evaluate((n) => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const pixel = new Uint8Array(4);
    const begin = performance.now();
    for (let i = 0; i < n; ++i) {
      Module._velmora_web_step(1);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    }
    return (performance.now() - begin) / n;
  }, count)).toFixed(2));
}

// What leaves the game's page: downloads (the album) and new tabs (links), each with the
// session's frame it came at, and the page's own dialogs answered as the script says.
async function watchWaysOut(browser, page, downloadDir) {
  const exits = { frame: 0, watching: true, reply: null, tabs: [], downloads: [], dialogs: [] };
  // A tab's address as it was asked for: the address it ends on may be an error page (no network).
  // The visitor looks at the new tab and comes back: a tab in front of the game's page
  // would hide it, and a hidden page neither draws nor takes touches.
  browser.on('targetcreated', async (t) => {
    if (!exits.watching || t.type() !== 'page') return;
    exits.tabs.push({ frame: exits.frame, target: t, urls: [t.url()] });
    const tab = await t.page();
    if (tab) await tab.close();
    await page.bringToFront();
  });
  browser.on('targetchanged', (t) => {
    const tab = exits.tabs.find((x) => x.target === t);
    if (tab) tab.urls.push(t.url());
  });
  const cdp = await browser.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloadDir,
                                                  eventsEnabled: true });
  cdp.on('Browser.downloadWillBegin', (e) =>
    exits.downloads.push({ frame: exits.frame, guid: e.guid, name: e.suggestedFilename, state: 'started' }));
  cdp.on('Browser.downloadProgress', (e) => {
    const d = exits.downloads.find((x) => x.guid === e.guid);
    if (d && e.state !== 'inProgress') d.state = e.state;
  });
  page.on('dialog', async (d) => {
    exits.dialogs.push({ frame: exits.frame, type: d.type(), message: d.message() });
    if (d.type() !== 'confirm') return d.accept();
    const yes = exits.reply === 'Y';
    exits.reply = null;
    return yes ? d.accept() : d.dismiss();
  });
  return exits;
}

// The frame of the script's first screenshot named like `pattern`, or of its last command.
function frameOf(script, pattern) {
  for (const [f, commands] of [...script.entries()].sort((a, b) => a[0] - b[0]))
    if (commands.some((c) => c.kind === 'screenshot' && pattern.test(c.args[0]))) return f;
  return Math.max(...script.keys());
}

function checkWaysOut(exits, script, problems) {
  // The album: one JPEG download, after the photo was taken.
  const photoFrame = frameOf(script, /^photo/);
  const jpegs = exits.downloads.filter((d) => d.state === 'completed');
  if (exits.downloads.length !== 1 || jpegs.length !== 1) {
    problems.push(`album: ${exits.downloads.length} downloads began, ${jpegs.length} completed (one was expected)`);
  } else {
    const d = jpegs[0];
    const file = path.join(outDir, d.guid);
    const bytes = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
    if (!/^Velmora\d{14}\.jpg$/.test(d.name)) problems.push(`album: the download is named '${d.name}'`);
    if (d.frame < photoFrame) problems.push(`album: a download came at frame ${d.frame}, before the photo`);
    if (bytes.length < 1000 || bytes[0] !== 0xff || bytes[1] !== 0xd8 || bytes[2] !== 0xff)
      problems.push(`album: the downloaded file is not a JPEG (${bytes.length} bytes)`);
    if (fs.existsSync(file)) fs.renameSync(file, path.join(outDir, d.name));
  }
  // The link: one new tab, at the desktop's address, and none before the gate's right count.
  const opened = (fs.readFileSync(desktopLog, 'utf8').match(/^open (\S+)$/m) || [])[1];
  const passFrame = frameOf(script, /after-gate/);
  if (!opened) problems.push('link: the desktop run opened no address, so there is nothing to compare');
  if (exits.tabs.length !== 1) {
    problems.push(`link: ${exits.tabs.length} new tabs opened (one was expected): ` +
                  exits.tabs.map((t) => `${t.urls.join(' > ')} at frame ${t.frame}`).join(', '));
  } else {
    const tab = exits.tabs[0];
    if (!tab.urls.includes(opened)) problems.push(`link: the tab opened ${tab.urls.join(' > ')}, not ${opened}`);
    // Frames are those of the batch of steps the tab came in: after the second gate was up
    // and no later than the screenshot after it.
    if (tab.frame > passFrame || tab.frame < frameOf(script, /^gate-again/))
      problems.push(`link: the tab opened at frame ${tab.frame}, not once the gate was passed`);
  }
  // The start-over question was put to the visitor and answered.
  if (!exits.dialogs.some((d) => d.type === 'confirm')) problems.push('dialogs: the start-over question never came');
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
