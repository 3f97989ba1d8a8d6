// What the web page (host/web/*.js) lends the program: the canvas, the
// key queue, Web Audio, the print dialog and the end-of-run notice. Only the
// web build has these; the page's script implements them.
#pragma once

#include <cstdint>

extern "C" {
// Shows rgba (width x height, 4 bytes a pixel) on the canvas; the page
// stretches it x_stretch times across and y_stretch times down before it
// scales the whole by whole factors to the window. blinks holds count
// rectangles of six numbers each, laid over the picture and blinked by the
// page: kind (1 the cursor, shown in the "on" phase; 0 hidden text, shown in
// the "off" phase), x, y, width, height in the picture's pixels, 0xRRGGBB.
// made_from_ms: when the making of the picture began (the page's clock), so
// the page can tell the program's work from the painting.
void korvanda_page_draw(const std::uint8_t* rgba, int width, int height, int x_stretch, int y_stretch,
                        const std::int32_t* blinks, int count, double made_from_ms);
// Waits until a key is queued or wait_ms has passed (negative: only a key),
// yielding to the browser meanwhile.
void korvanda_page_wait_key(int wait_ms);
// Takes the oldest queued key: its name (KeyboardEvent.key) as UTF-8 into
// name, and the modifiers (1 shift, 2 ctrl, 4 alt, 8 meta); -1 when none is
// queued.
int korvanda_page_take_key(char* name, int name_size);
// Lets the browser paint and take events, then goes on.
void korvanda_page_yield();
// Lets delay_ms pass, yielding to the browser.
void korvanda_page_sleep(int delay_ms);
// Milliseconds on the page's monotonic clock.
double korvanda_page_now_ms();
// A square wave of freq_hz for sound_ms through Web Audio; 0 when the page
// has no audio (not yet allowed, or none there).
int korvanda_page_tone(int freq_hz, int sound_ms);
// A short visible flash of the screen: the bell.
void korvanda_page_flash();
// Opens the browser's print dialog with the UTF-8 text as a plain page.
void korvanda_page_print(const char* utf8_text);
// The program has ended: its status and, after a failure, what went wrong.
void korvanda_page_ended(int status, const char* utf8_message);
}
