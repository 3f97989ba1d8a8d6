#include "host/web/canvas.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "host/web/browser_keys.h"
#include "host/web/page.h"

namespace korvanda::host {
namespace {

// Work that presents its screen lets the page paint at least this often.
constexpr double kPaintEveryMs = 100;

}  // namespace

void CanvasPresenter::Draw() {
  if (display_ == nullptr) return;
  if (drawn_ && display_->serial() == drawn_serial_) return;
  drawn_ = true;
  drawn_serial_ = display_->serial();
  const double made_from_ms = korvanda_page_now_ms();
  // Lit text without the cursor, in the canvas's own byte order (wasm is
  // little-endian); what blinks goes on top.
  image_.order = machine::PixelOrder::Rgba;
  machine::RenderDisplay(*display_, machine::BlinkPhase{true, false}, image_);
  blinks_.clear();
  for (const machine::BlinkRect& b : machine::BlinkRects(*display_)) {
    blinks_.insert(blinks_.end(), {b.kind == machine::BlinkRect::Kind::Cursor ? 1 : 0, b.x, b.y, b.width, b.height,
                                   static_cast<std::int32_t>(b.rgb)});
  }
  // The 200-line and 320-column modes doubled, as the window shows them.
  const machine::PixelScale stretch = machine::BaseScale(*display_);
  korvanda_page_draw(reinterpret_cast<const std::uint8_t*>(image_.pixels.data()), image_.width, image_.height,
                     stretch.x, stretch.y, blinks_.data(), static_cast<int>(blinks_.size() / 6), made_from_ms);
}

void CanvasPresenter::Present() {
  Draw();
  // The canvas shows only once the browser gets control back.
  const double now = korvanda_page_now_ms();
  if (now - yielded_ms_ >= kPaintEveryMs) {
    korvanda_page_yield();
    yielded_ms_ = korvanda_page_now_ms();
  }
}

std::optional<machine::Key> CanvasPresenter::TakeKey() {
  char name[64];
  for (;;) {
    const int mods = korvanda_page_take_key(name, static_cast<int>(sizeof name));
    if (mods < 0) return std::nullopt;
    const BrowserModifiers m{(mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0, (mods & 8) != 0};
    if (auto k = KeyFromBrowser(name, m)) return k;
  }
}

std::optional<machine::Key> CanvasPresenter::ReadKey(int timeout_ms) {
  Draw();
  const double until = korvanda_page_now_ms() + std::max(timeout_ms, 0);
  for (;;) {
    if (auto k = TakeKey()) return k;
    if (timeout_ms == 0) return std::nullopt;
    const double now = korvanda_page_now_ms();
    double wait = -1;
    if (timeout_ms > 0) {
      if (now >= until) return std::nullopt;
      wait = until - now;
    }
    korvanda_page_wait_key(wait < 0 ? -1 : static_cast<int>(std::ceil(wait)));
    yielded_ms_ = korvanda_page_now_ms();
  }
}

void CanvasPresenter::Delay(int delay_ms) {
  Draw();
  // Keys typed meanwhile stay queued in the page for later.
  korvanda_page_sleep(std::max(delay_ms, 0));
  yielded_ms_ = korvanda_page_now_ms();
}

void CanvasPresenter::Bell() {
  Draw();
  korvanda_page_flash();
}

}  // namespace korvanda::host
