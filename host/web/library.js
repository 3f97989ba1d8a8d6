// The functions of host/web/page.h, handed on to the page's script
// (page.js, window.korvandaPage). The waits suspend the program (Asyncify)
// and resume it from the browser's event loop.
mergeInto(LibraryManager.library, {
  // The files live in memory; an fsync asks the page to write the folder
  // back to the browser's storage right after. Emscripten's own suspends the
  // program for that whole write on every call, which also breaks the
  // import the bar calls while the program waits.
  fd_sync__deps: ['$FS'],
  fd_sync: function (fd) {
    if (!FS.getStream(fd)) return 8;  // EBADF
    korvandaPage.persistSoon();
    return 0;
  },
  korvanda_page_draw: function (rgba, width, height, xStretch, yStretch, blinks, count, madeFromMs) {
    korvandaPage.drawnFromMs = madeFromMs;
    korvandaPage.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, xStretch, yStretch,
                      Array.from(HEAP32.subarray(blinks >> 2, (blinks >> 2) + count * 6)));
  },
  korvanda_page_wait_key: function (waitMs) {
    Asyncify.handleSleep(function (wakeUp) { korvandaPage.waitKey(waitMs, wakeUp); });
  },
  korvanda_page_take_key: function (name, nameSize) {
    var k = korvandaPage.takeKey();
    if (k === null) return -1;
    stringToUTF8(k.name, name, nameSize);
    return k.mods;
  },
  korvanda_page_yield: function () {
    Asyncify.handleSleep(function (wakeUp) { setTimeout(wakeUp, 0); });
  },
  korvanda_page_sleep: function (delayMs) {
    Asyncify.handleSleep(function (wakeUp) { setTimeout(wakeUp, delayMs); });
  },
  korvanda_page_now_ms: function () { return performance.now(); },
  korvanda_page_tone: function (freqHz, soundMs) { return korvandaPage.tone(freqHz, soundMs) ? 1 : 0; },
  korvanda_page_flash: function () { korvandaPage.flash(); },
  korvanda_page_print: function (text) { korvandaPage.print(UTF8ToString(text)); },
  korvanda_page_ended: function (status, message) { korvandaPage.ended(status, UTF8ToString(message)); },
});
