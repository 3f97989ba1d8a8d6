// The page around the program: the canvas, the keyboard, Web Audio, the
// print dialog, the files kept in the browser and the bar above the screen.
// The program reaches it through library.js; tests read its counters.
'use strict';
var korvandaPage = (function () {
  var folder = '/korvanda';
  var shipped = '/shipped';
  var dataFiles = ['Drova.TXT', 'PreDrova.TXT'];
  var derivedFiles = ['WINUMS.DTA', 'BALL_SET.DTA'];
  // Keys the page hands on although they name no character.
  var modifierKeys = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock', 'ScrollLock', 'Fn',
                      'OS', 'ContextMenu', 'Dead', 'Process', 'Compose'];
  var canvas = null, ctx = null, statusLine = null, blinkLayer = null, blinksShown = '';
  var blinksDue = null, blinkFrame = null;  // the rectangles to lay at the next frame
  // The PC blinks text and the cursor at about 1.9 Hz: 267 ms each phase.
  var blinkPeriodMs = 534;
  var keys = [], waiter = null, waitTimer = null;
  var audio = null;
  var stretch = [1, 1];

  var page = {
    folder: folder,
    fs: null,
    draws: 0,       // pictures drawn on the canvas
    sounds: [],     // "FREQ MS" for each tone asked for
    played: 0,      // tones that went out through Web Audio
    printed: [],    // the text of each print job
    endedWith: null, // {status, message} once the program has ended
    keyAtMs: 0,      // when the last key came
    waitAtMs: 0,     // when the program last began to wait for one
    drawnFromMs: 0   // when the program began to make the last picture drawn
  };

  function fit() {
    if (canvas === null || canvas.width === 0) return;
    var bar = document.getElementById('bar');
    var roomW = window.innerWidth, roomH = window.innerHeight - (bar ? bar.offsetHeight : 0);
    var w = canvas.width * stretch[0], h = canvas.height * stretch[1], k = 1;
    while (w * (k + 1) <= roomW && h * (k + 1) <= roomH) ++k;
    canvas.style.width = blinkLayer.style.width = (w * k) + 'px';
    canvas.style.height = blinkLayer.style.height = (h * k) + 'px';
  }

  // Rectangles over the canvas that the style sheet blinks, all in one phase.
  function showBlinks(blinks, width, height) {
    var key = width + 'x' + height + ':' + blinks.join(',');
    if (key === blinksShown) return;
    blinksShown = key;
    blinkLayer.textContent = '';
    var delay = -(performance.now() % blinkPeriodMs) + 'ms';
    for (var i = 0; i + 6 <= blinks.length; i += 6) {
      var d = document.createElement('div');
      d.className = blinks[i] === 1 ? 'cursor' : 'hidden-text';
      d.dataset.rect = blinks.slice(i + 1, i + 5).join(' ');
      d.style.left = (100 * blinks[i + 1] / width) + '%';
      d.style.top = (100 * blinks[i + 2] / height) + '%';
      d.style.width = (100 * blinks[i + 3] / width) + '%';
      d.style.height = (100 * blinks[i + 4] / height) + '%';
      d.style.background = '#' + (blinks[i + 5] >>> 0).toString(16).padStart(6, '0');
      d.style.animationDelay = delay;
      blinkLayer.appendChild(d);
    }
  }

  function wake() {
    if (waiter === null) return;
    if (waitTimer !== null) clearTimeout(waitTimer);
    waitTimer = null;
    var w = waiter;
    waiter = null;
    w();
  }

  // Made at the first tone, not at a key: making it takes the page a tenth
  // of a second. Browsers let it sound once a key has been pressed here.
  function audioOut() {
    try {
      if (audio === null) audio = new AudioContext();
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      audio = null;
    }
    var allowed = !navigator.userActivation || navigator.userActivation.hasBeenActive;
    return audio !== null && audio.state !== 'closed' && allowed ? audio : null;
  }

  function onKey(e) {
    var t = e.target;
    if (t && (t.tagName === 'INPUT' || t.tagName === 'BUTTON' || t.tagName === 'SELECT') && e.key !== 'F1') return;
    if (e.ctrlKey || e.altKey || e.metaKey) {
      if (e.key === 'F1') e.preventDefault();
      return;
    }
    if (modifierKeys.indexOf(e.key) >= 0) return;
    e.preventDefault();
    keys.push({ name: e.key, mods: e.shiftKey ? 1 : 0 });
    page.keyAtMs = performance.now();
    wake();
  }

  // The file of the folder whose name matches ignoring case, as the program
  // finds it; null when there is none.
  function findFile(name) {
    var low = name.toLowerCase();
    var names = page.fs.readdir(folder);
    for (var i = 0; i < names.length; ++i) {
      if (names[i].toLowerCase() === low) return folder + '/' + names[i];
    }
    return null;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  page.say = function (text) {
    if (statusLine === null) return;
    statusLine.textContent = text;
    statusLine.title = text;
    statusLine.classList.toggle('open', text.indexOf('\n') >= 0 || statusLine.scrollWidth > statusLine.clientWidth);
  };

  // The shipped files where the folder lacks them; the shipped documents and
  // picture always as shipped. The user's data files are kept as they are.
  page.fillFromShipped = function () {
    var fs = page.fs, changed = false;
    fs.readdir(shipped).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var bytes = fs.readFile(shipped + '/' + name);
      var there = findFile(name);
      var isData = dataFiles.some(function (d) { return d.toLowerCase() === name.toLowerCase(); });
      if (there !== null && (isData || sameBytes(fs.readFile(there), bytes))) return;
      if (there !== null) fs.unlink(there);
      fs.writeFile(folder + '/' + name, bytes);
      changed = true;
    });
    if (changed) page.persist();
  };

  // Writes the folder back to the browser's storage; done(err) after.
  var persistTimer = null;
  page.persist = function (done) {
    if (persistTimer !== null) clearTimeout(persistTimer);
    persistTimer = null;
    page.fs.syncfs(false, function (err) {
      if (err) page.say('The files cannot be kept in this browser (' + err + ').');
      if (done) done(err);
    });
  };

  // After the program's own writes, once the page is idle: not in the
  // middle of the program's work.
  page.persistSoon = function () {
    if (persistTimer !== null) return;
    persistTimer = setTimeout(function () {
      var later = window.requestIdleCallback || function (f) { f(); };
      later(function () { persistTimer = null; page.persist(); }, { timeout: 1000 });
    }, 50);
  };

  page.draw = function (rgba, width, height, xStretch, yStretch, blinks) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // The program's pixels as they lie in its memory, not copied first.
    var image = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height);
    ctx.putImageData(image, 0, 0);
    if (stretch[0] !== xStretch || stretch[1] !== yStretch || canvas.style.width === '') {
      stretch = [xStretch, yStretch];
      fit();
    }
    // What blinks is laid over the canvas when the browser next shows it,
    // once however many pictures came meanwhile: the program goes on.
    blinksDue = [blinks, width, height];
    if (blinkFrame === null) {
      blinkFrame = requestAnimationFrame(function () {
        blinkFrame = null;
        showBlinks(blinksDue[0], blinksDue[1], blinksDue[2]);
      });
    }
    if (page.draws++ === 0 && statusLine.textContent === 'Loading ...') page.say('');
  };

  // The page's icon: the drum of the opening picture, once it is whole.
  var iconMade = false;
  function makeIcon() {
    var link = document.querySelector('link[rel="icon"]');
    if (iconMade || link === null || canvas.width !== 320 || canvas.height !== 200) return;
    iconMade = true;
    var icon = document.createElement('canvas');
    icon.width = icon.height = 32;
    var g = icon.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(canvas, 176, 11, 128, 128, 0, 0, 32, 32);
    link.href = icon.toDataURL('image/png');
  }

  page.waitKey = function (waitMs, wakeUp) {
    page.waitAtMs = performance.now();
    makeIcon();
    if (keys.length > 0) {
      wakeUp();
      return;
    }
    waiter = wakeUp;
    if (waitMs >= 0) waitTimer = setTimeout(wake, waitMs);
  };

  page.takeKey = function () { return keys.length > 0 ? keys.shift() : null; };

  // True while the program waits for a key with none queued.
  page.waiting = function () { return waiter !== null && keys.length === 0; };

  page.tone = function (freqHz, soundMs) {
    page.sounds.push(freqHz + ' ' + soundMs);
    var out = audioOut();
    if (out === null || freqHz < 20 || freqHz > 20000) return false;
    // Scheduled on the audio clock: a context still resuming plays it late
    // rather than not at all.
    var osc = out.createOscillator(), gain = out.createGain();
    osc.type = 'square';
    osc.frequency.value = freqHz;
    gain.gain.value = 0.1;
    osc.connect(gain).connect(out.destination);
    osc.start();
    osc.stop(out.currentTime + soundMs / 1000);
    page.played++;
    return true;
  };

  page.flash = function () {
    canvas.classList.add('bell');
    setTimeout(function () { canvas.classList.remove('bell'); }, 150);
  };

  page.print = function (text) {
    page.printed.push(text);
    var frame = document.getElementById('print');
    var escaped = text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
    frame.onload = function () {
      frame.onload = null;
      frame.contentWindow.focus();
      frame.contentWindow.print();
      canvas.focus();
    };
    frame.srcdoc = '<!doctype html><meta charset="utf-8"><title>Korvanda</title>' +
      '<style>pre{font:10pt/1.2 monospace;margin:0}</style><pre>' + escaped + '</pre>';
  };

  page.ended = function (status, message) {
    page.endedWith = { status: status, message: message };
    page.say((message ? 'Korvanda stopped: ' + message + '.' : 'Korvanda has ended.') +
             ' Reload the page to start again.');
  };

  // The bar's buttons need the program's folder, there once the page has loaded.
  function folderReady() {
    if (page.fs === null) page.say('The page is still loading its files: try again in a moment.');
    return page.fs !== null;
  }

  function download() {
    if (!folderReady()) return;
    dataFiles.forEach(function (name) {
      var path = findFile(name);
      if (path === null) return;
      var url = URL.createObjectURL(new Blob([page.fs.readFile(path)], { type: 'text/plain' }));
      var a = document.createElement('a');
      a.href = url;
      a.download = path.slice(folder.length + 1);
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
    });
  }

  function reset() {
    if (!folderReady()) return;
    if (!window.confirm('Put back the shipped Drova.TXT and PreDrova.TXT? Your own copies in this browser are lost.')) return;
    dataFiles.concat(derivedFiles).forEach(function (name) {
      var path = findFile(name);
      if (path !== null) page.fs.unlink(path);
    });
    page.fillFromShipped();
    page.persist(function () {
      sessionStorage.setItem('korvanda-said', 'The shipped data files are back.');
      location.reload();
    });
  }

  // The bar's choices for the next import, one a line, as korvanda_import takes them.
  function importChoices() {
    var lines = [], order = document.getElementById('date-order').value;
    var drawing = document.getElementById('drawing').value.trim();
    if (order) lines.push('date-order=' + order);
    if (drawing) lines.push('drawing=' + drawing);
    if (document.getElementById('skip-bad').checked) lines.push('skip-bad');
    if (document.getElementById('replace').checked) lines.push('replace');
    return lines.join('\n');
  }

  function cString(text) {
    var size = Module.lengthBytesUTF8(text) + 1, at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    return at;
  }

  function openResults(input) {
    var file = input.files && input.files[0];
    input.value = '';
    if (!file) return;
    if (!folderReady()) return;
    if (typeof Module === 'undefined' || typeof Module._korvanda_import !== 'function') {
      page.say('Opening a results file is not available in this version of the page: ' + file.name + ' was not read.');
      return;
    }
    page.say('Reading ' + file.name + ' ...');
    file.arrayBuffer().then(function (buffer) {
      // In a folder of its own, so the messages name the file as the user knows it.
      var fs = page.fs, into = '/import', name = file.name.replace(/\//g, '_');
      if (!fs.analyzePath(into).exists) fs.mkdir(into);
      fs.writeFile(into + '/' + name, new Uint8Array(buffer));
      var before = dataFiles.map(function (d) { var p = findFile(d); return p === null ? null : fs.readFile(p); });
      // Called directly: ccall would take the suspended program's key wait
      // for a wait of its own.
      var arg = cString(name), chosen = cString(importChoices());
      var cwd = fs.cwd(), answer = 0;
      fs.chdir(into);
      try {
        answer = Module._korvanda_import(arg, chosen);
      } finally {
        fs.chdir(cwd);
        Module._free(arg);
        Module._free(chosen);
        fs.unlink(into + '/' + name);
      }
      var said = answer ? Module.UTF8ToString(answer) : 'There was no memory left to import ' + name + '.';
      Module._free(answer);
      var changed = dataFiles.some(function (d, i) {
        var p = findFile(d);
        return (p === null) !== (before[i] === null) || (p !== null && !sameBytes(fs.readFile(p), before[i]));
      });
      // The program reads its data files at its start: a new one is read
      // by starting again.
      if (!changed) {
        page.say(said);
        return;
      }
      page.persist(function () {
        sessionStorage.setItem('korvanda-said', said);
        location.reload();
      });
    }, function (err) {
      page.say(file.name + ' cannot be read (' + err + ').');
    });
  }

  page.start = function () {
    canvas = document.getElementById('screen');
    ctx = canvas.getContext('2d', { alpha: false });
    statusLine = document.getElementById('status');
    blinkLayer = document.getElementById('blinks');
    var said = sessionStorage.getItem('korvanda-said');
    sessionStorage.removeItem('korvanda-said');
    page.say(said || 'Loading ...');
    document.addEventListener('keydown', onKey);
    // An open message closes on a click on it, or at the next key.
    statusLine.addEventListener('click', function () { statusLine.classList.toggle('open'); });
    document.addEventListener('keydown', function () { statusLine.classList.remove('open'); }, true);
    window.addEventListener('resize', fit);
    var input = document.getElementById('import');
    input.addEventListener('change', function () { openResults(input); canvas.focus(); });
    document.getElementById('download').addEventListener('click', function (e) { download(); e.target.blur(); canvas.focus(); });
    document.getElementById('reset').addEventListener('click', function (e) { reset(); e.target.blur(); canvas.focus(); });
    canvas.focus();
  };

  return page;
})();
