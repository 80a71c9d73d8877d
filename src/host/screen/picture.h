#pragma once
// The screen as a picture, free of any display library: the 640x480 frame buffer in the VGA
// colours with the grid's text drawn over it in the 8x16 font, and where that picture stands
// in a larger area. The window and the web page both show it.
#include <cstdint>
#include <vector>

#include "runtime/screen.h"
#include "host/screen/font8x16.h"

namespace votri {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

// The screen as 640x480 pixels 0xAARRGGBB: the frame buffer in the VGA colours, each cell in
// use drawn over it as VGA text is (bright white on colour 0, the whole cell), and a cursor
// line where asked.
void ComposeFrame(const Screen& screen, bool showCursor, std::vector<std::uint32_t>& frame);

// A glyph over its whole 8x16 cell, whose top left is (left, top) in pixels width wide.
void DrawGlyph(const Glyph& glyph, int left, int top, std::uint32_t colour,
               std::uint32_t background, int width, std::vector<std::uint32_t>& pixels);

struct PicturePlacement {
  int x, y, w, h;
};

// Where the picture stands in an area of that size, with a band of text rows of the same
// width below it: the two together centred, at the largest whole scale that fits, or as
// large as fits in an area smaller than they are.
PicturePlacement PicturePlace(int width, int height, int bandRows = 0);
// The height of that many text rows below the picture placed so.
int BandHeight(const PicturePlacement& picture, int bandRows);

}  // namespace votri
