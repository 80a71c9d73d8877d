#pragma once
// Which part of the grid the terminal console shows, worked out from the terminal's size
// alone, so that it can be tried without a terminal.
#include <string>

#include "runtime/screen.h"

namespace votri {

// The part of the grid a terminal shows: all of it on 80x30 and more; on a smaller one the
// rows around the cursor's row, and the columns around its column when the terminal is
// narrower than 80, with a marker row below them saying what is hidden when there is room.
struct TerminalView {
  int top = 0;   // the grid row on the terminal's first row
  int left = 0;  // the grid column on the terminal's first column
  int rows = kRows;
  int columns = kColumns;
  bool marker = false;  // the terminal row after the grid's rows says what is hidden
  // The first terminal row below the grid and the marker, and how many there are.
  int belowRow() const { return rows + (marker ? 1 : 0); }
  bool operator==(const TerminalView&) const = default;
};

// The view of a terminal of that size with the cursor there, moved as little as possible
// from the one shown before, so that it does not jump about while the cursor stays in it.
TerminalView ViewFor(int lines, int columns, int cursorRow, int cursorColumn,
                     const TerminalView& before);

// What the marker says: "-- not shown: rows 1-7, columns 61-80 --" (numbered from 1).
std::string HiddenText(const TerminalView& view);

}  // namespace votri
