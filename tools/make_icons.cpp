// Build tool: the program's icons, cut from the shipped picture (an 8-bit
// uncompressed BMP) and scaled to each size as PNG files.
//   make_icons PICTURE.BMP X Y SIDE OUTDIR SIZE...
// cuts the square of SIDE pixels at X, Y (from the top left) and writes
// OUTDIR/SIZExSIZE/apps/korvanda.png for each size.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The decoded picture, three bytes to a pixel as red, green, blue. rgb holds width * height * 3
// bytes with no row padding, so pixel x, y starts at (y * width + x) * 3.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row by row from the top
};

// Reads a number of up to 4 bytes stored low byte first, taking the highest byte first and
// shifting: hex 10 02 gives 0x0210, or 528. The bounds test turns a truncated file into an error
// for header, palette and pixels alike.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  if (at + static_cast<std::size_t>(bytes) > b.size()) throw std::runtime_error("the picture is cut short");
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

Picture ReadBmp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw std::runtime_error(path + ": not a BMP picture");
  const std::uint32_t offset = Le(b, 10, 4), header = Le(b, 14, 4);
  const auto width = static_cast<std::int32_t>(Le(b, 18, 4));
  const auto height = static_cast<std::int32_t>(Le(b, 22, 4));
  // Limiting a negative height here keeps the later -height from overflowing.
  if (Le(b, 28, 2) != 8 || Le(b, 30, 4) != 0 || width <= 0 || height == 0 || width > 4096 || height > 4096 ||
      height < -4096) {
    throw std::runtime_error(path + ": not an uncompressed 8-bit BMP");
  }
  // A count of 0 stands for the full 256 entries, and 256 is all an 8-bit index can reach.
  std::uint32_t colours = Le(b, 46, 4);
  if (colours == 0 || colours > 256) colours = 256;
  Picture p;
  p.width = width;
  p.height = height < 0 ? -height : height;
  // Rows in the file are padded to a multiple of 4 bytes: width 5 gives 8 / 4 * 4 = 8.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  p.rgb.resize(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
  for (int y = 0; y < p.height; ++y) {
    const int from_row = height < 0 ? y : p.height - 1 - y;  // stored bottom up unless the height is negative
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t index =
          Le(b, offset + static_cast<std::size_t>(from_row) * stride + static_cast<std::size_t>(x), 1);
      if (index >= colours) throw std::runtime_error(path + ": a pixel outside the palette");
      // The palette follows the 14-byte file header and the info header, 4 bytes an entry: with a
      // 40-byte info header, index 2 is at 14 + 40 + 8 = 62.
      const std::size_t entry = 14 + header + index * 4;
      std::uint8_t* out =
          &p.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 3];
      // Entries are stored blue, green, red, so they are read in reverse.
      out[0] = static_cast<std::uint8_t>(Le(b, entry + 2, 1));
      out[1] = static_cast<std::uint8_t>(Le(b, entry + 1, 1));
      out[2] = static_cast<std::uint8_t>(Le(b, entry, 1));
    }
  }
  return p;
}

// The square at x0, y0 of side pixels, as size x size: each pixel the mean of
// the source pixels it covers (the nearest one when enlarging).
std::vector<std::uint8_t> Scale(const Picture& p, int x0, int y0, int side, int size) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // When shrinking, these integer edges leave no gap and no overlap: side 5 to size 2 takes
      // columns 0 to 1, then 2 to 4.
      const int sx0 = x0 + x * side / size, sy0 = y0 + y * side / size;
      // When enlarging, both edges can fall on one pixel; max keeps that pixel, so n is never 0.
      // Side 2 to size 4 reads columns 0, 0, 1, 1.
      const int sx1 = std::max(sx0 + 1, x0 + (x + 1) * side / size),
                sy1 = std::max(sy0 + 1, y0 + (y + 1) * side / size);
      // 32 bits are enough at the limits of ReadBmp: 4096 * 4096 pixels of 255 sum to 4278190080.
      unsigned sum[3] = {0, 0, 0};
      unsigned n = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          const std::uint8_t* px =
              &p.rgb[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(sx)) *
                     3];
          for (int c = 0; c < 3; ++c) sum[c] += px[c];
          ++n;
        }
      }
      // Adding n / 2 rounds to the nearest value: a sum of 10 over 4 pixels gives 12 / 4 = 3.
      for (int c = 0; c < 3; ++c) {
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 3 +
            static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
      }
    }
  }
  return out;
}

void WritePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgb, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that the rows are packed, as Scale returns them.
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    throw std::runtime_error(path.string() + ": " + image.message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: make_icons PICTURE.BMP X Y SIDE OUTDIR SIZE...\n");
    return 2;
  }
  try {
    const Picture p = ReadBmp(argv[1]);
    const int x0 = std::stoi(argv[2]), y0 = std::stoi(argv[3]), side = std::stoi(argv[4]);
    // Scale indexes the picture without a bounds test, so this check must come before it.
    if (x0 < 0 || y0 < 0 || side < 1 || x0 + side > p.width || y0 + side > p.height) {
      throw std::runtime_error("the square lies outside the picture");
    }
    // Sizes are handled one by one: a bad one ends the run, but the icons already written stay.
    for (int a = 6; a < argc; ++a) {
      const int size = std::stoi(argv[a]);
      if (size < 1 || size > 1024) throw std::runtime_error(std::string("bad size ") + argv[a]);
      const std::filesystem::path dir =
          std::filesystem::path(argv[5]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
      std::filesystem::create_directories(dir);
      WritePng(dir / "korvanda.png", Scale(p, x0, y0, side, size), size);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_icons: %s\n", e.what());
    return 1;
  }
  return 0;
}
