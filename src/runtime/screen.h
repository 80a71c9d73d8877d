#pragma once
// The screen every console shows: an 80x30 grid of 8-bit characters (code page 437) over a
// 640x480 frame buffer of 16 colours. Text and drawings share it; the grid's cursor follows
// the rules all consoles share: a full row does not move the cursor by itself, the next
// character wraps it, and moving below row 29 scrolls the text up one row.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace votri {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 30;
inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// What a console is told as the screen changes. The stream console writes from these
// events; the terminal and window consoles draw the grid when asked to present it.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void OnPut(std::uint8_t /*ch*/) {}  // a character placed at the cursor
  virtual void OnNewRow() {}                  // the cursor moved to column 0 of the next row
  virtual void OnClear() {}
  virtual void OnBeep() {}
  // A typed line is being edited in place; at its end the line stands as given.
  virtual void OnEditBegin() {}
  virtual void OnEditEnd(std::string_view /*line*/) {}
  // The program is about to read a key or wait: show the screen as it is.
  virtual void Present() {}
};

class Screen {
 public:
  Screen();

  void AddObserver(ScreenObserver* observer);

  // Places a character at the cursor and advances; wraps first when the row is full.
  void Put(std::uint8_t ch);
  // Moves the cursor to column 0 of the next row (scrolling at the bottom).
  void NewLine();
  // Clears text and pixels to colour 0; cursor to row 0, column 0.
  void Clear();
  void Beep();

  int row() const { return row_; }
  // 0 to 80: 80 means the row is full and the next character wraps.
  int column() const { return column_; }
  void SetCursor(int row, int column);
  // Moves on whenever a cell, the cursor or a pixel changes: a console that draws the
  // whole screen draws it again only then.
  std::uint64_t changes() const { return changes_; }
  // Raw cell access for the line editor; tells no observer.
  void Poke(int row, int column, std::uint8_t ch);
  std::uint8_t CharAt(int row, int column) const;
  // A row's text with trailing blanks removed.
  std::string RowText(int row) const;

  void SetPixel(int x, int y, std::uint8_t colour);
  std::uint8_t Pixel(int x, int y) const;
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // True for cells written since the last clear (a window draws only those over pixels).
  bool CellUsed(int row, int column) const;

  // Moves the text up one row, the bottom row blank; tells no observer.
  void ScrollUp();

  // A typed line is being edited in place (the consoles show a cursor meanwhile).
  void BeginEdit();
  void EndEdit(std::string_view line);
  bool editing() const { return editing_; }
  void Present();

 private:
  template <typename F>
  void Tell(F&& f) {
    for (auto* o : observers_) f(*o);
  }

  std::array<std::array<std::uint8_t, kColumns>, kRows> cells_{};
  std::array<std::array<bool, kColumns>, kRows> used_{};
  std::vector<std::uint8_t> pixels_;
  std::vector<ScreenObserver*> observers_;
  int row_ = 0;
  int column_ = 0;
  std::uint64_t changes_ = 0;
  bool editing_ = false;
};

}  // namespace votri
