// The canvas presenter: the emulated display drawn into the web page's
// <canvas> at its mode's own size (the text screen with the 8 x 16 font,
// 640 x 400), stretched and scaled by whole factors as the window presenter
// does. The cursor and blinking text are laid over the canvas as rectangles
// that the page's style sheet blinks, so the program never wakes for them: a
// key wait yields to the browser until a key comes, and an idle page does
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/presenter.h"
#include "machine/render.h"

namespace korvanda::host {

class CanvasPresenter : public machine::Presenter {
 public:
  CanvasPresenter() = default;

  std::optional<machine::Key> ReadKey(int timeout_ms) override;
  void Present() override;
  void Delay(int delay_ms) override;
  void Bell() override;
  machine::DisplayClass display_class() const override { return machine::DisplayClass::Colour; }

 private:
  // Draws the display when it changed since last drawn.
  void Draw();
  std::optional<machine::Key> TakeKey();

  machine::Image image_{};
  std::vector<std::int32_t> blinks_;
  std::uint64_t drawn_serial_ = 0;
  bool drawn_ = false;
  double yielded_ms_ = 0;
};

}  // namespace korvanda::host
