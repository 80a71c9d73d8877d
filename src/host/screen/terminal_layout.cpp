/*
 * Works out which rectangle of the grid a small terminal shows, and words what falls outside it.
 * ViewFor settles the size first, then places rows and columns separately, each starting from the
 * previous view. HiddenText turns a view into ranges counted from 1. No state is kept here: the
 * caller passes the last view back in.
 */
#include "host/screen/terminal_layout.h"

#include <algorithm>

namespace votri {
namespace {

// The first of count cells that keeps the cell wanted in view, moved as little as
// possible from before, within the size.
int Origin(int wanted, int count, int size, int before) {
  // After the terminal grows, the old origin can lie too far down: 10 becomes 5 when 25 of 30 rows
  // now fit.
  int origin = std::clamp(before, 0, size - count);
  if (wanted < origin) origin = wanted;
  // With 23 of 30 rows shown from 0, a cursor on row 29 gives 29 - 23 + 1 = 7.
  if (wanted >= origin + count) origin = wanted - count + 1;
  return std::clamp(origin, 0, size - count);
}

std::string Span(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// "1-7", "29-30", "1-7 and 29-30" for the cells outside [origin, origin + count).
std::string Hidden(int origin, int count, int size) {
  std::string text;
  if (origin > 0) text = Span(1, origin);
  if (origin + count < size) {
    text += (text.empty() ? "" : " and ") + Span(origin + count + 1, size);
  }
  return text;
}

}  // namespace

TerminalView ViewFor(int lines, int columns, int cursorRow, int cursorColumn,
                     const TerminalView& before) {
  TerminalView view;
  if (lines >= kRows && columns >= kColumns) return view;
  // Below three lines the grid gets every row. A narrow terminal of exactly 30 lines gives one up
  // for the marker and shows 29.
  view.marker = lines >= 3;
  view.rows = std::clamp(lines - (view.marker ? 1 : 0), 1, kRows);
  view.columns = std::clamp(columns, 1, kColumns);
  view.top = Origin(std::clamp(cursorRow, 0, kRows - 1), view.rows, kRows, before.top);
  view.left = Origin(std::clamp(cursorColumn, 0, kColumns - 1), view.columns, kColumns,
                     before.left);
  return view;
}

std::string HiddenText(const TerminalView& view) {
  const std::string rows = Hidden(view.top, view.rows, kRows);
  const std::string columns = Hidden(view.left, view.columns, kColumns);
  std::string text = "-- not shown: ";
  if (!rows.empty()) text += "rows " + rows;
  if (!rows.empty() && !columns.empty()) text += ", ";
  if (!columns.empty()) text += "columns " + columns;
  return text + " --";
}

}  // namespace votri
