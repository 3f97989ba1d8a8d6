/*
 * Checks the quick-pick screen by comparing what lands on the emulated display with a picture
 * worked out separately. Reference decodes the BMP and draws prompt and numbers over it, while the
 * QuickPick fixture runs the real screen on a harness; both sides start a generator from the same
 * seed, so the drawn numbers can be predicted. Scripted keys drive the screen, and running out of
 * them raises InputExhausted, which tells a screen still waiting from one that has returned. Two
 * tests go around the fixture: one supplies keys typed ahead, the other checks the number sets
 * alone over many seeds.
 */
#include "graphics/quick_pick.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <set>

#include "host/png.h"
#include "machine/fonts.h"
#include "tests/support/files.h"
#include "tests/support/harness.h"

namespace korvanda {
namespace {

using graphics::Graphics;
using graphics::GraphicsState;
namespace keys = machine::keys;

std::string ShippedPicture() {
  const char* env = std::getenv("KORVANDA_FILES");
  const std::filesystem::path dir = env != nullptr ? env : KORVANDA_FILES_DIR;
  return testing::ReadFile(dir / "Korvanda.BMP");
}

// Works from the highest byte down, so each shift makes room for the next: bytes 40 01 00 00 give
// 0x140, or 320. The cast stops a char above 0x7F from sign-extending over the upper bits. The
// caller must make sure that four bytes exist from at onward.
std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

// What the screen must show, worked out from the picture file, the prompt
// and the numbers alone: palette indexes and the 6-bit palette.
struct Reference {
  std::vector<std::uint8_t> index = std::vector<std::uint8_t>(320 * 200, 0);
  std::array<machine::Dac6, 256> dac{};

  explicit Reference(const std::string& bmp) {
    // The BMP header keeps the pixel data offset at 10, the width at 18 and the height at 22.
    // Nothing here checks them against the 320 x 200 index buffer, so the picture has to fit it.
    const std::uint32_t offset = Le32(bmp, 10), w = Le32(bmp, 18), h = Le32(bmp, 22);
    for (std::size_t i = 0; i < 256; ++i) {
      // The palette starts after the 14-byte file header and the 40-byte info header, four bytes
      // an entry in the order blue, green, red, unused. Hence e[2] comes first, and the shift by 2
      // turns 8-bit levels into 6-bit ones, 255 into 63.
      const auto* e = reinterpret_cast<const std::uint8_t*>(bmp.data()) + 54 + 4 * i;
      dac[i] = {static_cast<std::uint8_t>(e[2] >> 2), static_cast<std::uint8_t>(e[1] >> 2),
                static_cast<std::uint8_t>(e[0] >> 2)};
    }
    // BMP rows are padded to a multiple of four bytes: a width of 7 takes 8 bytes in the file.
    const std::uint32_t row = (w + 3) / 4 * 4;
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) {
        // Rows are stored bottom-up, so with h = 200 file row 0 lands on screen row 199.
        index[(h - 1 - y) * 320 + x] = static_cast<std::uint8_t>(bmp[offset + y * row + x]);
      }
    }
  }
  // Set bits of text in the 8 x 8 font; clear bits in bg unless bg < 0.
  void Text(std::string_view text, int x, int y, int fg, int bg) {
    const machine::Font& f = machine::BuiltinFont(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
      for (int r = 0; r < 8; ++r) {
        for (int k = 0; k < 8; ++k) {
          const bool set = f.Row(static_cast<std::uint8_t>(text[i]), r) & (0x80 >> k);
          if (set || bg >= 0)
            index[static_cast<std::size_t>((y + r) * 320 + x + static_cast<int>(i) * 8 + k)] =
                static_cast<std::uint8_t>(set ? fg : bg);
        }
      }
    }
  }
  void Picks(const std::array<int, 5>& picks) {
    for (std::size_t i = 0; i < 5; ++i) {
      const auto [x, y] = graphics::kPickPlaces[i];
      // A one-digit number has its digit at x + 8, after the leading space. With two digits the
      // text moves 3 pixels left, so 12 starts at x + 5. The background of -1 lets the picture
      // show between the strokes.
      Text(" " + std::to_string(picks[i]), picks[i] >= 10 ? x - 3 : x, y, 133, -1);
    }
  }
};

struct QuickPick {
  QuickPick() {
    h.dir.Write("Korvanda.BMP", ShippedPicture());
    h.pc.random.Seed(20261223);
    int result = 0;
    textwin::ReserveScreenBuffers(buffers, 25, 80, result);
  }
  // Runs the screen; true when it waited for a key with the script used up.
  bool Run() {
    // Only InputExhausted is caught. Anything else, such as HelpRequested, passes through to the
    // test that expects it.
    try {
      graphics::QuickPickScreen(g, buffers);
      return false;
    } catch (const machine::InputExhausted&) {
      return true;
    }
  }
  // Replays the generator from the fixture's seed and keeps the last set drawn, so nth counts from
  // 1. The seed here must stay equal to the one in the constructor.
  std::array<int, 5> ExpectedSet(int nth) {
    machine::Random r;
    r.Seed(20261223);
    std::array<int, 5> set{};
    for (int i = 0; i < nth; ++i) set = graphics::DrawPicks(r);
    return set;
  }
  Reference Screen(int nth_set) {
    Reference ref(ShippedPicture());
    // Drawn after the picture, since it must cover it: background 149 fills the clear bits. Pixel
    // row 192 is the 25th row of 8-pixel text, and 39 characters take 312 of the 320 pixels.
    ref.Text(" <space> change numbers    <enter> menu", 0, 192, 0, 149);
    ref.Picks(ExpectedSet(nth_set));
    return ref;
  }
  testing::Harness h;
  GraphicsState st;
  // Built from h.pc and st, so both must be declared above it: members are initialised in
  // declaration order.
  Graphics g{h.pc, st};
  textwin::ScreenBufferState buffers;
};

TEST(QuickPick, StartScreenMatchesThePictureThePromptAndTheNumbers) {
  QuickPick q;
  ASSERT_TRUE(q.Run());
  const Reference ref = q.Screen(1);
  ASSERT_EQ(q.h.pc.display.mode(), machine::VideoMode::Graphics320x200x256);
  int wrong = 0;
  // Mismatches are counted rather than expected one by one, so a broken screen reports one number
  // instead of up to 64000 failures.
  for (std::size_t i = 0; i < ref.index.size(); ++i) wrong += q.h.pc.display.pixels()[i] != ref.index[i];
  EXPECT_EQ(wrong, 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(q.h.pc.display.dac(i), ref.dac[static_cast<std::size_t>(i)]) << i;

  // The picture as a PNG shows the same, colour by colour.
  const auto path = q.h.dir.path() / "start.png";
  std::string error;
  ASSERT_TRUE(host::WriteScreenPng(path, q.h.pc.display, &error)) << error;
  const auto png = host::ReadPng(path);
  ASSERT_TRUE(png.has_value());
  ASSERT_EQ(png->pixels.size(), ref.index.size());
  int wrong_rgb = 0;
  for (std::size_t i = 0; i < ref.index.size(); ++i) {
    // The palette's 6-bit levels are stretched to 8 bits with integer division: 63 gives 255 and
    // 32 gives 129.
    const machine::Dac6 d = ref.dac[ref.index[i]];
    const machine::Rgb want{static_cast<std::uint8_t>(d[0] * 255 / 63), static_cast<std::uint8_t>(d[1] * 255 / 63),
                            static_cast<std::uint8_t>(d[2] * 255 / 63)};
    wrong_rgb += !(png->pixels[i] == want);
  }
  EXPECT_EQ(wrong_rgb, 0);

  // The numbers stay readable as texts, at their places.
  const auto picks = q.ExpectedSet(1);
  const auto& banners = q.h.pc.display.banners();
  ASSERT_EQ(banners.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(banners[i].text, " " + std::to_string(picks[i]));
    EXPECT_EQ(banners[i].x, graphics::kPickPlaces[i].x - (picks[i] >= 10 ? 3 : 0));
    EXPECT_EQ(banners[i].y, graphics::kPickPlaces[i].y);
  }
  EXPECT_EQ(q.h.Text(25, 1, 39), " <space> change numbers    <enter> menu");
}

TEST(QuickPick, SpaceReplacesAllFiveAndOtherKeysKeepThem) {
  QuickPick plain;
  ASSERT_TRUE(plain.Run());
  QuickPick letter;
  letter.h.Keys({"x", "7", "Up"});
  ASSERT_TRUE(letter.Run());
  EXPECT_EQ(letter.h.pc.display.pixels(), plain.h.pc.display.pixels());
  EXPECT_EQ(letter.h.pc.display.banners(), plain.h.pc.display.banners());

  QuickPick space;
  space.h.Keys({"Space", "Space"});
  ASSERT_TRUE(space.Run());
  // The first set is drawn on entry and each Space draws another, so two presses must show the
  // third.
  const Reference ref = space.Screen(3);
  int wrong = 0;
  for (std::size_t i = 0; i < ref.index.size(); ++i) wrong += space.h.pc.display.pixels()[i] != ref.index[i];
  EXPECT_EQ(wrong, 0);
  ASSERT_EQ(space.h.pc.display.banners().size(), 5u);
  // Guards the comparison above: if the first and third sets were equal, it could not show that
  // Space changed anything.
  EXPECT_NE(space.ExpectedSet(3), space.ExpectedSet(1));
}

TEST(QuickPick, EnterOrEscLeavesForTheTextScreenAndGivesTheBuffersBack) {
  for (const char* key : {"Enter", "Esc"}) {
    QuickPick q;
    // The q must be passed over, and the x must stay unread, which the count of one key left
    // confirms.
    q.h.Keys({"q", key, "x"});
    EXPECT_FALSE(q.Run()) << key;
    EXPECT_EQ(q.h.pc.display.mode(), machine::VideoMode::Text80x25);
    EXPECT_EQ(q.h.presenter.keys_left(), 1u);
    EXPECT_EQ(q.buffers.image, nullptr);
    EXPECT_EQ(q.buffers.working, nullptr);
  }
}

TEST(QuickPick, AnUnusablePictureEndsTheScreenAtOnce) {
  for (const std::string& bytes : {std::string(), std::string("BM not a picture")}) {
    QuickPick q;
    // The fixture has already written a good picture, so the missing-file case has to delete it.
    if (bytes.empty()) {
      std::filesystem::remove(q.h.dir.path() / "Korvanda.BMP");
    } else {
      q.h.dir.Write("Korvanda.BMP", bytes);
    }
    q.h.Keys({"x"});
    EXPECT_FALSE(q.Run());
    EXPECT_EQ(q.h.presenter.keys_left(), 1u);
    EXPECT_EQ(q.h.pc.display.mode(), machine::VideoMode::Text80x25);
    EXPECT_EQ(q.buffers.image, nullptr);
  }
}

TEST(QuickPick, HelpSwitchesToTextBeforeItGoesOn) {
  QuickPick q;
  q.h.pc.keyboard.set_help(machine::HelpKey::On);
  q.h.Keys({"F1"});
  EXPECT_THROW(q.Run(), machine::HelpRequested);
  EXPECT_EQ(q.h.pc.display.mode(), machine::VideoMode::Text80x25);
}

// Keys already typed when the screen looks for them.
class TypeAheadPresenter : public machine::HeadlessPresenter {
 public:
  std::optional<machine::Key> ReadKey(int timeout_ms) override {
    // A timeout of zero or more is answered from the typed-ahead keys, or with nothing once they
    // are gone. A negative one goes to the base presenter, which has no script here, so the
    // blocking read ends in InputExhausted.
    if (timeout_ms >= 0) {
      if (ahead.empty()) return std::nullopt;
      const machine::Key k = ahead.front();
      ahead.pop_front();
      return k;
    }
    return HeadlessPresenter::ReadKey(timeout_ms);
  }
  std::deque<machine::Key> ahead;
};

TEST(QuickPick, TypedAheadKeysLeaveOnlyAsEnterFirstOrEscSecondAndAreNeverASecondSet) {
  const struct {
    std::vector<machine::Key> ahead;
    bool leaves_at_once;
  } cases[] = {
      {{keys::Enter}, true},
      {{keys::Char('x'), keys::Esc}, true},
      {{keys::Esc}, false},  // Esc counts only as the second key read
      {{keys::Space, keys::Space, keys::Space}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    dir.Write("Korvanda.BMP", ShippedPicture());
    TypeAheadPresenter presenter;
    presenter.ahead.assign(c.ahead.begin(), c.ahead.end());
    machine::RecordingSound sound;
    machine::AbsentPrinter printer;
    machine::FixedClock clock{1};
    machine::Pc pc(machine::Devices{&presenter, &sound, &printer, &clock, dir.path()});
    pc.random.Seed(5);
    GraphicsState st;
    Graphics g(pc, st);
    textwin::ScreenBufferState buffers;
    bool waited = false;
    try {
      graphics::QuickPickScreen(g, buffers);
    } catch (const machine::InputExhausted&) {
      waited = true;
    }
    EXPECT_EQ(waited, !c.leaves_at_once);
    // The random source moved on by exactly one set, or by none.
    machine::Random expect;
    expect.Seed(5);
    if (!c.leaves_at_once) (void)graphics::DrawPicks(expect);
    // Comparing the next value of both generators shows how far the screen's one has moved: a
    // second set drawn for a typed-ahead Space would put it out of step.
    EXPECT_EQ(pc.random.Uniform(), expect.Uniform());
  }
}

TEST(QuickPick, SetsNeverRepeatANumberNorLeaveOneToThirtyNine) {
  machine::Random r;
  std::set<int> seen;
  for (int seed = 0; seed < 2000; ++seed) {
    r.Seed(static_cast<std::uint64_t>(seed));
    const auto set = graphics::DrawPicks(r);
    EXPECT_EQ(std::set<int>(set.begin(), set.end()).size(), 5u);
    for (int n : set) {
      ASSERT_GE(n, 1);
      ASSERT_LE(n, 39);
      seen.insert(n);
    }
  }
  // 2000 seeds give 10000 numbers, enough for each of the 39 to turn up, so both ends of the range
  // are shown to be reachable.
  EXPECT_EQ(seen.size(), 39u);
}

}  // namespace
}  // namespace korvanda
