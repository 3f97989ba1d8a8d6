// The headless presenter: no output; keys come from a script, one each time
// the program waits for a key. When the script is used up at a wait, the run
// stops with InputExhausted so the caller can read the screen.
#pragma once

#include <deque>
#include <vector>

#include "machine/display.h"
#include "machine/presenter.h"

namespace korvanda::machine {

class HeadlessPresenter : public Presenter {
 public:
  HeadlessPresenter() = default;
  explicit HeadlessPresenter(std::vector<Key> script) : script_(script.begin(), script.end()) {}

  void Add(Key k) { script_.push_back(k); }
  void Add(std::initializer_list<Key> ks) { script_.insert(script_.end(), ks); }
  std::size_t keys_left() const { return script_.size(); }

  std::optional<Key> ReadKey(int timeout_ms) override;
  void Present() override {}
  void Delay(int delay_ms) override { elapsed_ms_ += delay_ms; }
  void Bell() override { ++bells_; }
  DisplayClass display_class() const override { return display_class_; }

  void set_display_class(DisplayClass c) { display_class_ = c; }
  long long elapsed_ms() const { return elapsed_ms_; }
  int bells() const { return bells_; }
  // Key waits that found the script empty (each throws InputExhausted).
  int waits() const { return waits_; }

 private:
  std::deque<Key> script_;
  DisplayClass display_class_ = DisplayClass::Colour;
  long long elapsed_ms_ = 0;
  int bells_ = 0;
  int waits_ = 0;
};

}  // namespace korvanda::machine
