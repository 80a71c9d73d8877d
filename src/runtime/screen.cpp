/*
 * Keeps the text grid, the pixels and the cursor, and passes events to the observers in the order
 * they were added. Put, NewLine and Clear change the grid first and tell the observers afterwards,
 * so these can read the new state. SetCursor and SetPixel tell nobody: such a change shows only in
 * changes_.
 */
#include "runtime/screen.h"

#include <algorithm>

namespace votri {

Screen::Screen() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) { Clear(); }

// The pointer is kept but not owned, so the observer must outlive every later event.
void Screen::AddObserver(ScreenObserver* observer) { observers_.push_back(observer); }

void Screen::Put(std::uint8_t ch) {
  // Column 80 is no cell, so the pending wrap must come before the write.
  if (column_ >= kColumns) NewLine();
  ++changes_;
  cells_[row_][column_] = ch;
  used_[row_][column_] = true;
  // The cursor still stands on the written cell here; it advances only afterwards.
  Tell([&](ScreenObserver& o) { o.OnPut(ch); });
  ++column_;
}

void Screen::NewLine() {
  ++changes_;
  column_ = 0;
  if (row_ == kRows - 1) {
    ScrollUp();
  } else {
    ++row_;
  }
  Tell([](ScreenObserver& o) { o.OnNewRow(); });
}

void Screen::ScrollUp() {
  ++changes_;
  // Only text moves up; the pixels stay where they are.
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  std::move(used_.begin() + 1, used_.end(), used_.begin());
  cells_.back().fill(' ');
  used_.back().fill(false);
}

void Screen::Clear() {
  ++changes_;
  for (auto& r : cells_) r.fill(' ');
  for (auto& r : used_) r.fill(false);
  std::fill(pixels_.begin(), pixels_.end(), 0);
  row_ = 0;
  column_ = 0;
  Tell([](ScreenObserver& o) { o.OnClear(); });
}

void Screen::Beep() {
  Tell([](ScreenObserver& o) { o.OnBeep(); });
}

void Screen::SetCursor(int row, int column) {
  ++changes_;
  row_ = std::clamp(row, 0, kRows - 1);
  column_ = std::clamp(column, 0, kColumns);
}

void Screen::Poke(int row, int column, std::uint8_t ch) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  ++changes_;
  cells_[row][column] = ch;
  used_[row][column] = true;
}

std::uint8_t Screen::CharAt(int row, int column) const { return cells_.at(row).at(column); }

bool Screen::CellUsed(int row, int column) const { return used_.at(row).at(column); }

std::string Screen::RowText(int row) const {
  const auto& r = cells_.at(row);
  std::string text(r.begin(), r.end());
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void Screen::SetPixel(int x, int y, std::uint8_t colour) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  ++changes_;
  // Only the low four bits are kept: 0x1F is stored as 0x0F.
  pixels_[static_cast<std::size_t>(y) * kWidth + x] = colour & 0x0F;
}

std::uint8_t Screen::Pixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return 0;
  return pixels_[static_cast<std::size_t>(y) * kWidth + x];
}

void Screen::BeginEdit() {
  editing_ = true;
  Tell([](ScreenObserver& o) { o.OnEditBegin(); });
}

void Screen::EndEdit(std::string_view line) {
  editing_ = false;
  Tell([&](ScreenObserver& o) { o.OnEditEnd(line); });
}

void Screen::Present() {
  Tell([](ScreenObserver& o) { o.Present(); });
}

}  // namespace votri
