// font_convert: turns the console's PSF fonts into the program's three
// code page 437 fonts at build time. Each code page 437 character is looked
// up through its Unicode value in the font's Unicode table; a character the
// font lacks gets a stand-in glyph, and the list of stand-ins goes into the
// generated file and onto standard output.
//
//   font_convert OUT.cpp 16=A.psf.gz,B.psf.gz 14=... [shrink8=3B1,393,...] 8=...
//
// Each size names its fonts in order of preference: a character comes from
// the first that has it. A character none of them has is taken from a
// similar character, else shrunk from the first (tallest) font converted,
// else drawn as a hollow box. The Unicode values of shrinkN (before size N)
// are taken shrunk from the tallest font even where the size's fonts have
// them: for glyphs those fonts draw wrongly.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/cp437.h"

namespace {

using korvanda::machine::Cp437ToUnicode;

struct PsfFont {
  int height = 0;
  int glyph_count = 0;
  std::vector<std::uint8_t> glyphs;  // height bytes a glyph (8 pixels wide)
  std::map<char32_t, int> glyph_of;  // Unicode value -> glyph index
};

std::vector<std::uint8_t> ReadGzip(const std::string& path) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> out;
  std::uint8_t buf[65536];
  for (;;) {
    const int n = gzread(f, buf, sizeof buf);
    if (n < 0) {
      gzclose(f);
      throw std::runtime_error("cannot read " + path);
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  gzclose(f);
  return out;
}

std::uint32_t Le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d.at(at)) | (static_cast<std::uint32_t>(d.at(at + 1)) << 8) |
         (static_cast<std::uint32_t>(d.at(at + 2)) << 16) | (static_cast<std::uint32_t>(d.at(at + 3)) << 24);
}

PsfFont ReadPsf(const std::string& path) {
  const std::vector<std::uint8_t> d = ReadGzip(path);
  PsfFont font;
  std::size_t table = 0;
  bool has_table = false;
  bool utf8 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    font.glyph_count = (d[2] & 1) ? 512 : 256;
    has_table = (d[2] & 6) != 0;
    font.height = d[3];
    font.glyphs.assign(d.begin() + 4, d.begin() + 4 + font.glyph_count * font.height);
    table = 4 + static_cast<std::size_t>(font.glyph_count * font.height);
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864ab572u) {
    const std::uint32_t header = Le32(d, 8), flags = Le32(d, 12), length = Le32(d, 16), charsize = Le32(d, 20);
    const std::uint32_t height = Le32(d, 24), width = Le32(d, 28);
    if (width != 8 || charsize != height) throw std::runtime_error(path + ": not an 8-pixel-wide font");
    font.glyph_count = static_cast<int>(length);
    font.height = static_cast<int>(height);
    font.glyphs.assign(d.begin() + header, d.begin() + header + length * charsize);
    table = header + length * charsize;
    has_table = (flags & 1) != 0;
    utf8 = true;
  } else {
    throw std::runtime_error(path + ": not a PSF font");
  }
  if (!has_table) throw std::runtime_error(path + ": the font has no Unicode table");
  std::size_t i = table;
  for (int g = 0; g < font.glyph_count && i < d.size(); ++g) {
    bool in_sequence = false;  // combining sequences name no single character
    if (utf8) {
      korvanda::machine::Utf8Decoder decoder;
      while (i < d.size() && d[i] != 0xFF) {
        const std::uint8_t b = d[i++];
        if (b == 0xFE) {
          in_sequence = true;
          continue;
        }
        const std::optional<char32_t> cp = decoder.Feed(b);
        if (cp && !in_sequence) font.glyph_of.emplace(*cp, g);
      }
      ++i;
    } else {
      while (i + 1 < d.size()) {
        const auto u = static_cast<char32_t>(d[i] | (d[i + 1] << 8));
        i += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) {
          in_sequence = true;
          continue;
        }
        if (!in_sequence) font.glyph_of.emplace(u, g);
      }
    }
  }
  return font;
}

// Characters of code page 437 that some console fonts lack, with characters
// of the same shape to draw instead.
const std::map<char32_t, std::vector<char32_t>>& SameShape() {
  static const std::map<char32_t, std::vector<char32_t>> m{
      {0x25BA, {0x25B6, 0x25B8}}, {0x25C4, {0x25C0, 0x25C2}}, {0x2219, {0x2022, 0x00B7}},
      {0x00B5, {0x03BC}},         {0x00DF, {0x03B2}},         {0x03A9, {0x2126}},
      {0x03A3, {0x2211}},         {0x00A0, {0x0020}},         {0x221F, {0x2514}},
  };
  return m;
}

// Last resorts: a character that reads alike.
const std::map<char32_t, std::vector<char32_t>>& ReadsAlike() {
  static const std::map<char32_t, std::vector<char32_t>> m{
      {0x263A, {0x263B}}, {0x263B, {0x263A}}, {0x25D8, {0x2588}}, {0x25D9, {0x25CB}}, {0x25CB, {0x006F}},
      {0x2302, {0x0394}}, {0x20A7, {0x0050}}, {0x207F, {0x006E}}, {0x2261, {0x003D}}, {0x2229, {0x006E}},
      {0x221E, {0x0038}}, {0x21A8, {0x2195}}, {0x266B, {0x266A}}, {0x266A, {0x266B}}, {0x263C, {0x002A}},
      {0x203C, {0x0021}}, {0x25AC, {0x2584}}, {0x2310, {0x00AC}},
  };
  return m;
}

std::vector<std::uint8_t> Glyph(const PsfFont& f, int index) {
  auto first = f.glyphs.begin() + static_cast<std::ptrdiff_t>(index) * f.height;
  return {first, first + f.height};
}

std::vector<std::uint8_t> Mirrored(std::vector<std::uint8_t> g) {
  for (auto& row : g) {
    std::uint8_t r = 0;
    for (int b = 0; b < 8; ++b) {
      if (row & (1 << b)) r |= static_cast<std::uint8_t>(0x80 >> b);
    }
    row = r;
  }
  return g;
}

// A hollow box: what a font shows for a character it does not have.
std::vector<std::uint8_t> MissingBox(int height) {
  std::vector<std::uint8_t> g(static_cast<std::size_t>(height), 0);
  const int top = height / 8, bottom = height - 1 - height / 8;
  for (int y = top; y <= bottom; ++y) g[static_cast<std::size_t>(y)] = (y == top || y == bottom) ? 0x7E : 0x42;
  return g;
}

struct Converted {
  int height = 0;
  std::vector<std::uint8_t> bytes;  // 256 glyphs in code page 437 order
  std::vector<std::string> notes;   // one per glyph not taken from the first font
};

std::string Hex(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// Rows of a taller glyph merged into fewer rows, so thin strokes survive.
std::vector<std::uint8_t> Shrunk(const Converted& taller, int c, int height) {
  std::vector<std::uint8_t> g(static_cast<std::size_t>(height), 0);
  const int from = taller.height;
  for (int y = 0; y < height; ++y) {
    const int first = y * from / height, last = std::max(first, (y + 1) * from / height - 1);
    for (int r = first; r <= last; ++r)
      g[static_cast<std::size_t>(y)] |= taller.bytes[static_cast<std::size_t>(c * from + r)];
  }
  return g;
}

std::optional<std::pair<std::vector<std::uint8_t>, std::size_t>> Lookup(const std::vector<PsfFont>& fonts,
                                                                        char32_t cp) {
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    if (auto g = fonts[i].glyph_of.find(cp); g != fonts[i].glyph_of.end())
      return std::pair{Glyph(fonts[i], g->second), i};
  }
  return std::nullopt;
}

Converted Convert(const std::vector<PsfFont>& fonts, const std::vector<std::string>& names, const Converted* taller,
                  const std::vector<char32_t>& shrink) {
  Converted out;
  out.height = fonts.front().height;
  for (int c = 0; c < 256; ++c) {
    const char32_t want = Cp437ToUnicode(static_cast<unsigned char>(c));
    std::vector<std::uint8_t> glyph;
    std::string how;
    if (taller != nullptr && std::find(shrink.begin(), shrink.end(), want) != shrink.end()) {
      glyph = Shrunk(*taller, c, out.height);
      how = "the " + std::to_string(taller->height) + "-row glyph shrunk (the font's own is wrong)";
    } else if (auto found = Lookup(fonts, want)) {
      glyph = found->first;
      if (found->second > 0) how = names[found->second];
    } else if (auto same = SameShape().find(want); same != SameShape().end()) {
      for (char32_t a : same->second) {
        if (auto g = Lookup(fonts, a)) {
          glyph = g->first;
          how = "the glyph of " + Hex(a);
          break;
        }
      }
    }
    if (glyph.empty() && want == 0x2310) {
      if (auto g = Lookup(fonts, 0x00AC)) {
        glyph = Mirrored(g->first);
        how = "the glyph of U+00AC mirrored";
      }
    }
    if (glyph.empty() && taller != nullptr) {
      glyph = Shrunk(*taller, c, out.height);
      how = "the " + std::to_string(taller->height) + "-row glyph shrunk";
    }
    if (auto alike = ReadsAlike().find(want); glyph.empty() && alike != ReadsAlike().end()) {
      for (char32_t a : alike->second) {
        if (auto g = Lookup(fonts, a)) {
          glyph = g->first;
          how = "the glyph of " + Hex(a);
          break;
        }
      }
    }
    if (glyph.empty()) {
      glyph = MissingBox(out.height);
      how = "a hollow box";
    }
    if (!how.empty()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "code %3d (%s) from ", c, Hex(want).c_str());
      out.notes.push_back(buf + how);
    }
    out.bytes.insert(out.bytes.end(), glyph.begin(), glyph.end());
  }
  return out;
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = list.find(',', at);
    out.push_back(list.substr(at, comma - at));
    if (comma == std::string::npos) return out;
    at = comma + 1;
  }
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: font_convert OUT.cpp [log=NOTES.log] ROWS=FONT[,FONT...]...\n");
    return 2;
  }
  try {
    std::ostringstream src;
    src << "// Generated by tools/font_convert from the console fonts named below; do not edit.\n"
        << "#include <cstdint>\n\nnamespace korvanda::machine::font_data {\n";
    std::optional<Converted> tallest;
    std::map<int, std::vector<char32_t>> shrink_of;
    // The notes go to the log when one is named, so a build shows one line.
    std::string log_path;
    std::ostringstream notes;
    std::size_t noted = 0;
    for (int a = 2; a < argc; ++a) {
      const std::string arg = argv[a];
      const std::size_t eq = arg.find('=');
      if (eq == std::string::npos) throw std::runtime_error("bad argument " + arg);
      if (arg.rfind("log=", 0) == 0) {
        log_path = arg.substr(eq + 1);
        continue;
      }
      if (arg.rfind("shrink", 0) == 0) {
        for (const std::string& hex : Split(arg.substr(eq + 1))) {
          shrink_of[std::stoi(arg.substr(6, eq - 6))].push_back(static_cast<char32_t>(std::stoul(hex, nullptr, 16)));
        }
        continue;
      }
      const int rows = std::stoi(arg.substr(0, eq));
      const std::vector<char32_t>& shrink = shrink_of[rows];
      const std::vector<std::string> paths = Split(arg.substr(eq + 1));
      std::vector<PsfFont> fonts;
      std::vector<std::string> names;
      for (const std::string& path : paths) {
        fonts.push_back(ReadPsf(path));
        names.push_back(BaseName(path));
        if (fonts.back().height != rows) {
          throw std::runtime_error(path + ": expected " + std::to_string(rows) + " rows a glyph");
        }
      }
      Converted c = Convert(fonts, names, tallest ? &*tallest : nullptr, shrink);
      src << "\n// 8 x " << rows << " from";
      for (const std::string& n : names) src << " " << n;
      src << "\n";
      notes << "font 8 x " << rows << " from " << names.front() << ": " << c.notes.size() << " glyphs from elsewhere\n";
      noted += c.notes.size();
      for (const std::string& note : c.notes) {
        src << "//   " << note << "\n";
        notes << "  " << note << "\n";
      }
      src << "extern const std::uint8_t kFont" << rows << "[" << c.bytes.size() << "];\n";
      src << "const std::uint8_t kFont" << rows << "[" << c.bytes.size() << "] = {";
      for (std::size_t i = 0; i < c.bytes.size(); ++i) {
        src << (i % 16 == 0 ? "\n    " : " ") << static_cast<int>(c.bytes[i]) << ",";
      }
      src << "\n};\n";
      if (!tallest || c.height > tallest->height) tallest = std::move(c);
    }
    src << "\n}  // namespace korvanda::machine::font_data\n";
    const std::string out_path = argv[1];
    const std::string tmp = out_path + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary);
      out << src.str();
      if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), out_path.c_str()) != 0) throw std::runtime_error("cannot write " + out_path);
    if (log_path.empty()) {
      std::fputs(notes.str().c_str(), stdout);
    } else {
      std::ofstream log(log_path, std::ios::binary);
      log << notes.str();
      if (!log) throw std::runtime_error("cannot write " + log_path);
      std::printf("fonts converted; %zu glyphs taken from other characters, listed in %s\n", noted, log_path.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "font_convert: %s\n", e.what());
    return 1;
  }
  return 0;
}
