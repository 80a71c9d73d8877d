/*
 * Renders the screen into a 32-bit frame and works out where that frame goes in a larger area.
 * ComposeFrame lays down the palette colours first, then the glyphs through DrawGlyph, then the
 * cursor, so each layer covers the one before. The placement functions are integer arithmetic
 * alone and touch no pixels.
 */
#include "host/screen/picture.h"

#include <algorithm>

namespace votri {
namespace {

constexpr std::uint8_t kTextColour = 15;

// The standard 16 VGA colours as 0xRRGGBB.
constexpr std::uint32_t kVgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void DrawCursor(int row, int column, std::uint32_t colour, std::vector<std::uint32_t>& frame) {
  for (int y = kCellHeight - 2; y < kCellHeight; ++y) {
    std::uint32_t* line = &frame[static_cast<std::size_t>(row * kCellHeight + y) * kWidth +
                                 static_cast<std::size_t>(column * kCellWidth)];
    std::fill(line, line + kCellWidth, colour);
  }
}

}  // namespace

void DrawGlyph(const Glyph& glyph, int left, int top, std::uint32_t colour,
               std::uint32_t background, int width, std::vector<std::uint32_t>& pixels) {
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint32_t* line = &pixels[static_cast<std::size_t>(top + y) * width + left];
    // The top bit is the leftmost pixel: 0x80 >> 0 tests x = 0, 0x80 >> 7 tests x = 7.
    for (int x = 0; x < kCellWidth; ++x) line[x] = glyph[y] & (0x80 >> x) ? colour : background;
  }
}

void ComposeFrame(const Screen& screen, bool showCursor, std::vector<std::uint32_t>& frame) {
  // Sized first, since transform writes through frame.begin() and cannot grow the vector.
  frame.resize(static_cast<std::size_t>(kWidth) * kHeight);
  const auto& pixels = screen.pixels();
  std::transform(pixels.begin(), pixels.end(), frame.begin(),
                 [](std::uint8_t c) { return 0xFF000000u | kVgaPalette[c & 0x0F]; });
  const std::uint32_t text = 0xFF000000u | kVgaPalette[kTextColour];
  const std::uint32_t background = 0xFF000000u | kVgaPalette[0];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // A printed character fills its cell as VGA text does, background included.
      if (screen.CellUsed(r, c)) {
        DrawGlyph(kFont8x16[screen.CharAt(r, c)], c * kCellWidth, r * kCellHeight, text,
                  background, kWidth, frame);
      }
    }
  }
  // A column of kColumns lies outside the row, so the cursor then stays under the last cell.
  if (showCursor) DrawCursor(screen.row(), std::min(screen.column(), kColumns - 1), text, frame);
}

PicturePlacement PicturePlace(int width, int height, int bandRows) {
  const int tall = kHeight + bandRows * kCellHeight;
  // For 1300x1000 and two band rows, tall is 512 and the scale min(2, 1) = 1, which places 640x480
  // at (330, 244).
  const int scale = std::min(width / kWidth, height / tall);
  int w = kWidth * scale;
  // For 320x480 without a band, w is min(320, 640) = 320 and h becomes 240.
  if (scale == 0) w = std::min(width, height * kWidth / tall);  // the largest size that fits
  const int h = w * kHeight / kWidth;
  const int total = h + w * bandRows * kCellHeight / kWidth;
  return PicturePlacement{(width - w) / 2, (height - total) / 2, w, h};
}

int BandHeight(const PicturePlacement& picture, int bandRows) {
  return picture.w * bandRows * kCellHeight / kWidth;
}

}  // namespace votri
