// The part of the grid a terminal smaller than 80x30 shows, its marker, and notices wrapped
// to the terminal's width.
#include "host/screen/terminal_layout.h"
#include "host/screen/text_wrap.h"

#include <gtest/gtest.h>

namespace votri {
namespace {

TEST(TerminalLayout, LargeEnoughShowsTheWholeGrid) {
  for (auto [lines, columns] : {std::pair{30, 80}, {31, 80}, {50, 200}}) {
    const TerminalView view = ViewFor(lines, columns, 29, 79, {});
    EXPECT_EQ(view, TerminalView{}) << lines << "x" << columns;
    EXPECT_EQ(view.belowRow(), 30);
  }
}

// The rows around the cursor's row, moved no more than the cursor asks, the last
// terminal row the marker; the columns too when it is narrower than 80.
TEST(TerminalLayout, ASmallerTerminalFollowsTheCursor) {
  const struct {
    int lines, columns, row, column;
    TerminalView before;
    int top, left, rows, shownColumns;
    bool marker;
    const char* hidden;
  } cases[] = {
      {24, 80, 29, 0, {}, 7, 0, 23, 80, true, "-- not shown: rows 1-7 --"},
      {24, 80, 0, 0, {}, 0, 0, 23, 80, true, "-- not shown: rows 24-30 --"},
      {24, 80, 10, 0, {}, 0, 0, 23, 80, true, "-- not shown: rows 24-30 --"},
      // The view stays where it was while the cursor is inside it.
      {24, 80, 10, 0, {.top = 5}, 5, 0, 23, 80, true, "-- not shown: rows 1-5 and 29-30 --"},
      {24, 80, 2, 0, {.top = 5}, 2, 0, 23, 80, true, "-- not shown: rows 1-2 and 26-30 --"},
      {20, 60, 29, 79, {}, 11, 20, 19, 60, true, "-- not shown: rows 1-11, columns 1-20 --"},
      {20, 60, 29, 5, {}, 11, 0, 19, 60, true, "-- not shown: rows 1-11, columns 61-80 --"},
      // 80 columns of the cursor's line past 79 stay on column 80.
      {20, 60, 0, 80, {}, 0, 20, 19, 60, true, "-- not shown: rows 20-30, columns 1-20 --"},
      {30, 79, 3, 0, {}, 0, 0, 29, 79, true, "-- not shown: rows 30, columns 80 --"},
      {40, 79, 3, 0, {}, 0, 0, 30, 79, true, "-- not shown: columns 80 --"},
      {2, 10, 29, 0, {}, 28, 0, 2, 10, false, "-- not shown: rows 1-28, columns 11-80 --"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + "x" + std::to_string(c.columns) + " at " +
                 std::to_string(c.row) + "," + std::to_string(c.column));
    const TerminalView view = ViewFor(c.lines, c.columns, c.row, c.column, c.before);
    EXPECT_EQ(view.top, c.top);
    EXPECT_EQ(view.left, c.left);
    EXPECT_EQ(view.rows, c.rows);
    EXPECT_EQ(view.columns, c.shownColumns);
    EXPECT_EQ(view.marker, c.marker);
    EXPECT_EQ(HiddenText(view), c.hidden);
    EXPECT_LE(view.belowRow(), c.lines);
  }
}

TEST(TerminalLayout, NoticesWrapAtBlanksAndLoseNothing) {
  using Lines = std::vector<std::string>;
  const struct {
    std::string text;
    int width;
    Lines lines;
  } cases[] = {
      {"short", 80, {"short"}},
      {"", 80, {""}},
      {"votri: cannot open c:/x: No such file or directory", 20,
       {"votri: cannot open", "c:/x: No such file", "or directory"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"ab cd", 2, {"ab", "cd"}},
      {"ab  cd", 3, {"ab", "cd"}},  // the blanks at a break go
      {"é€ab", 3, {"é", "€", "ab"}},  // two and three bytes: never split
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines) << c.text;
}

}  // namespace
}  // namespace votri
