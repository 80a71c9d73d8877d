/*
 * Checks the conversions between the PC's screen and keyboard and the host's: code page 437 bytes
 * to Unicode and back, terminal and window keys to the strings a PC program reads, and screen
 * cells and pixels to a window frame. The conversion functions are called directly on tables of
 * cases, without opening a terminal or a window.
 */
#include <curses.h>
#include <gtest/gtest.h>

#include "host/screen/cp437.h"
#include "host/screen/pc_keys.h"
#include "host/screen/terminal_console.h"
#include "host/screen/picture.h"
#include "host/screen/window_console.h"

namespace votri {
namespace {

TEST(Cp437, BytesShowAsThePcShowsThem) {
  const Cp437 table;
  const std::pair<std::uint8_t, std::string_view> cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x1F, "▼"}, {0x41, "A"}, {0x7F, "⌂"},
      {0x82, "é"}, {0xB0, "░"}, {0xC9, "╔"}, {0xE1, "ß"}, {0xFF, "\u00A0"},
  };
  for (const auto& [byte, utf8] : cases) EXPECT_EQ(table.Utf8(byte), utf8) << int(byte);
  EXPECT_EQ(table.CodePoint(0xC9), U'╔');
  // Bytes 0x00 and 0x20 both show as a blank, so the way back has to prefer one of them.
  EXPECT_EQ(table.FromCodePoint(U' '), 0x20);  // the blank, not byte 0
  EXPECT_EQ(table.FromCodePoint(U'€'), std::nullopt);
  // The euro sign has no byte and \xFF is not valid UTF-8; both are dropped while the characters
  // around them are kept.
  EXPECT_EQ(table.FromUtf8("é☺x€\xFF╔"), "\x82\x01x\xC9");
}

// Expected keys are built with ExtendedKey itself, so the tests below check the scan codes chosen,
// not the bytes it wraps them in.
std::string Ext(unsigned char scan) { return ExtendedKey(scan); }

TEST(PcKeys, TypedCharacters) {
  const Cp437 table;
  // Line feed becomes carriage return and 0x7F becomes backspace, so either form a terminal sends
  // gives one PC key. A character outside the code page gives an empty string, meaning no key.
  const std::pair<char32_t, std::string> cases[] = {
      {U'a', "a"},  {U'\r', "\r"}, {U'\n', "\r"},   {0x7F, "\b"}, {U'\b', "\b"},
      {U'\t', "\t"}, {0x1B, "\x1B"}, {0x03, "\x03"}, {U'é', "\x82"}, {U'€', ""},
  };
  for (const auto& [ch, key] : cases) {
    EXPECT_EQ(PcKeyForCharacter(ch, table), key) << static_cast<unsigned>(ch);
  }
}

TEST(PcKeys, TerminalFunctionKeys) {
  // Resize and mouse codes arrive among the keys but give no PC key. The function keys' scan codes
  // run on from F1: 0x3B + 9 = 0x44 for F10.
  const std::pair<int, std::string> cases[] = {
      {KEY_LEFT, Ext(0x4B)},  {KEY_RIGHT, Ext(0x4D)}, {KEY_UP, Ext(0x48)},
      {KEY_DOWN, Ext(0x50)},  {KEY_HOME, Ext(0x47)},  {KEY_END, Ext(0x4F)},
      {KEY_DC, Ext(0x53)},    {KEY_IC, Ext(0x52)},    {KEY_PPAGE, Ext(0x49)},
      {KEY_NPAGE, Ext(0x51)}, {KEY_F(1), Ext(0x3B)},  {KEY_F(10), Ext(0x44)},
      {KEY_BACKSPACE, "\b"},  {KEY_ENTER, "\r"},      {KEY_RESIZE, ""},
      {KEY_MOUSE, ""},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(PcKeyForCursesKey(code), key) << code;
}

TEST(PcKeys, WindowKeyPresses) {
  // Keypad 4 is the left arrow only while Num Lock is off; with it on, the press gives nothing
  // here. Control with c must give 0x03 from the press itself, whereas plain c gives nothing.
  const std::tuple<SDL_Keycode, std::uint16_t, std::string> cases[] = {
      {SDLK_RETURN, KMOD_NONE, "\r"},       {SDLK_KP_ENTER, KMOD_NUM, "\r"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},    {SDLK_TAB, KMOD_NONE, "\t"},
      {SDLK_ESCAPE, KMOD_NONE, "\x1B"},     {SDLK_c, KMOD_LCTRL, "\x03"},
      {SDLK_LEFT, KMOD_NONE, Ext(0x4B)},    {SDLK_DELETE, KMOD_NONE, Ext(0x53)},
      {SDLK_F1, KMOD_NONE, Ext(0x3B)},      {SDLK_F10, KMOD_NONE, Ext(0x44)},
      {SDLK_PAGEDOWN, KMOD_NONE, Ext(0x51)}, {SDLK_KP_4, KMOD_NONE, Ext(0x4B)},
      {SDLK_KP_4, KMOD_NUM, ""},            {SDLK_c, KMOD_NONE, ""},  // arrives as text
      {SDLK_LSHIFT, KMOD_LSHIFT, ""},
  };
  for (const auto& [sym, mod, key] : cases) {
    EXPECT_EQ(PcKeyForSdlKey(sym, mod), key) << SDL_GetKeyName(sym) << " " << mod;
  }
}

// A printed character fills its cell as VGA text does: a blank hides the drawing under it,
// and a cell not printed on shows the drawing.
TEST(WindowFrame, UsedCellsAreOpaqueOverThePixels) {
  Screen screen;
  for (int x = 0; x < 24; ++x) {
    for (int y = 0; y < 16; ++y) screen.SetPixel(x, y, 1);  // cells (0, 0) to (0, 2) blue
  }
  // The underscore goes to column 0 and the blank to column 1, which leaves the cursor on column
  // 2, still unprinted.
  screen.Put('_');
  screen.Put(' ');
  std::vector<std::uint32_t> frame;
  ComposeFrame(screen, false, frame);
  // An ASSERT, because the lines below index the frame as x + y * 640 and would read out of bounds
  // in a smaller one.
  ASSERT_EQ(frame.size(), 640u * 480u);
  EXPECT_EQ(frame[0], 0xFF000000u);            // the underscore's background
  EXPECT_EQ(frame[7 + 13 * 640], 0xFFFFFFFFu);  // its stroke
  EXPECT_EQ(frame[8 + 7 * 640], 0xFF000000u);   // the blank
  EXPECT_EQ(frame[16], 0xFF0000AAu);            // the cell not printed on
  ComposeFrame(screen, true, frame);  // the cursor underlines column 2
  EXPECT_EQ(frame[16 + 15 * 640], 0xFFFFFFFFu);
  // The cursor covers only the bottom of its cell; two rows higher the drawing still shows, so the
  // cursor does not make the cell opaque.
  EXPECT_EQ(frame[16 + 13 * 640], 0xFF0000AAu);
}

TEST(WindowFrame, PictureKeepsItsShapeAtAWholeScaleWhereOneFits) {
  struct Case {
    int width, height;
    PicturePlacement place;
  };
  // For 1920x1080 the height allows 1080 / 480 = 2.25, so the scale is 2 and the margins are (1920
  // - 1280) / 2 = 320 and (1080 - 960) / 2 = 60. For 600x300 no whole scale fits, so 300 / 480 =
  // 0.625 gives 400x300.
  for (const Case& c : {Case{640, 480, {0, 0, 640, 480}}, Case{1280, 960, {0, 0, 1280, 960}},
                        Case{1920, 1080, {320, 60, 1280, 960}},  // 2x, black all round
                        Case{1279, 2000, {319, 760, 640, 480}},    // 1x: 2x is 1 pixel too wide
                        Case{2000, 500, {680, 10, 640, 480}},
                        Case{320, 480, {0, 120, 320, 240}},  // smaller: as large as fits
                        Case{600, 300, {100, 0, 400, 300}}}) {
    const PicturePlacement got = PicturePlace(c.width, c.height);
    EXPECT_EQ(std::vector<int>({got.x, got.y, got.w, got.h}),
              std::vector<int>({c.place.x, c.place.y, c.place.w, c.place.h}))
        << c.width << "x" << c.height;
  }
}

// Rows of text below the picture, at its scale: the two are centred together.
TEST(WindowFrame, ABandBelowThePictureTakesItsShare) {
  struct Case {
    int width, height, rows;
    PicturePlacement place;
    int band;
  };
  // A text row is 16 pixels high at 1x, so two rows at 2x need 960 + 64 = 1024 pixels: 1024 just
  // fits, while 1023 falls back to 1x with y = (1023 - 512) / 2 = 255, rounded down. In 640x300
  // the scale is 300 / 512, which gives 375x281 and a band of 18, fractions dropped.
  for (const Case& c : {Case{1280, 1024, 2, {0, 0, 1280, 960}, 64},
                        Case{1280, 1023, 2, {320, 255, 640, 480}, 32},  // 2x: 1 pixel too tall
                        Case{1920, 1080, 2, {320, 28, 1280, 960}, 64},
                        Case{640, 528, 3, {0, 0, 640, 480}, 48},
                        Case{640, 300, 2, {132, 0, 375, 281}, 18}}) {  // smaller: as fits
    const PicturePlacement got = PicturePlace(c.width, c.height, c.rows);
    EXPECT_EQ(std::vector<int>({got.x, got.y, got.w, got.h, BandHeight(got, c.rows)}),
              std::vector<int>({c.place.x, c.place.y, c.place.w, c.place.h, c.band}))
        << c.width << "x" << c.height << " with " << c.rows;
  }
}

}  // namespace
}  // namespace votri
