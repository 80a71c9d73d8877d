#include "host/screen/terminal_console.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "runtime/program_exit.h"
#include "host/screen/pc_keys.h"
#include "host/screen/terminal_capability.h"
#include "host/screen/terminal_layout.h"
#include "host/screen/text_wrap.h"

namespace votri {
namespace {

// ncurses writes Unicode in the locale's encoding, so the character type must be UTF-8.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool Usable(const char* capability) {
  return capability != nullptr && capability != reinterpret_cast<const char*>(-1);
}

// The end of the caption that fits in the width, from a word's beginning where it can.
std::string_view CaptionTail(std::string_view caption, int width) {
  const auto size = static_cast<std::size_t>(width);
  if (caption.size() <= size) return caption;
  std::string_view tail = caption.substr(caption.size() - size);
  const auto blank = tail.find(' ');
  if (blank != std::string_view::npos && blank + 1 < tail.size()) tail.remove_prefix(blank + 1);
  return tail;
}

}  // namespace

std::string PcKeyForCursesKey(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return ExtendedKey(static_cast<unsigned char>(kScanF1 + (code - KEY_F(1))));
  }
  switch (code) {
    case KEY_LEFT: return ExtendedKey(kScanLeft);
    case KEY_RIGHT: return ExtendedKey(kScanRight);
    case KEY_UP: return ExtendedKey(kScanUp);
    case KEY_DOWN: return ExtendedKey(kScanDown);
    case KEY_HOME: case KEY_A1: return ExtendedKey(kScanHome);
    case KEY_END: case KEY_C1: return ExtendedKey(kScanEnd);
    case KEY_PPAGE: case KEY_A3: return ExtendedKey(kScanPageUp);
    case KEY_NPAGE: case KEY_C3: return ExtendedKey(kScanPageDown);
    case KEY_IC: return ExtendedKey(kScanInsert);
    case KEY_DC: return ExtendedKey(kScanDelete);
    case KEY_F(11): return ExtendedKey(kScanF11);
    case KEY_F(12): return ExtendedKey(kScanF12);
    case KEY_BACKSPACE: return std::string(1, kBackspace);
    case KEY_ENTER: return std::string(1, kEnter);
    default: return {};
  }
}

TerminalConsole::TerminalConsole(PollWait& wait)
    : ConsoleBackend(wait),
      wait_(wait),
      inputSource_(wait.Watch(STDIN_FILENO, [this](bool hungUp) { OnInput(hungUp); })) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("the terminal console needs a terminal on stdin and stdout");
  }
  if (const std::optional<std::string> unfit = TerminalUnfit()) throw std::runtime_error(*unfit);
  UseUtf8Characters();
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) {
    throw std::runtime_error("this terminal cannot be used (TERM=" + TerminalName() + ")");
  }
  set_term(terminal_);
  raw();  // Ctrl+C, Ctrl+S and Ctrl+Z are keys like any other
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(0);
  curs_set(0);
  for (auto& row : shown_) row.fill(kNotShown);
}

TerminalConsole::~TerminalConsole() { Restore(); }

void TerminalConsole::Restore() {
  if (restored_) return;
  restored_ = true;
  // The status line keeps nothing of the program's: the terminal's own way to empty it.
  if (char* hide = tigetstr("dsl"); statusLineUsed_ && Usable(hide)) {
    putp(hide);
    std::fflush(stdout);
  }
  endwin();
  delscreen(terminal_);
  for (const auto& text : notices_) NoticeOnStderr(text);
}

void TerminalConsole::Notify(const std::string& text) {
  notices_.push_back(text);
  noticeDrawn_ = false;
  noticeDismissed_ = false;
  Present();
}

void TerminalConsole::ShowCaption(const std::string& line) {
  if (!captionsOn_) noticeDrawn_ = false;  // the notice moves below the caption's row
  captionsOn_ = true;
  caption_ = line;
  captionDrawn_ = false;
  Present();
}

// Drawing: only the cells that changed since the last time are sent. A terminal smaller
// than the grid shows the part of it that holds the cursor; when that part moves, all is
// drawn again.

void TerminalConsole::Present() {
  if (restored_ || screen_ == nullptr) return;
  const TerminalView view = ViewFor(LINES, COLS, screen_->row(), screen_->column(), view_);
  if (view != view_) {
    view_ = view;
    ClearAll();
  }
  DrawGrid();
  DrawMarker();
  DrawCaption();
  DrawNotice();
  PlaceCursor();
  refresh();
}

void TerminalConsole::DrawGrid() {
  const int rows = view_.rows - noticeRowsOverGrid_;  // a notice may stand on the last
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < view_.columns; ++c) {
      const int row = view_.top + r;
      const int column = view_.left + c;
      const std::uint8_t ch = screen_->CharAt(row, column);
      if (shown_[row][column] == ch) continue;
      PutCell(r, c, ch);
      shown_[row][column] = ch;
    }
  }
}

void TerminalConsole::PutCell(int row, int column, std::uint8_t ch, bool bold) {
  const wchar_t glyph[2] = {static_cast<wchar_t>(codePage_.CodePoint(ch)), L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, bold ? A_BOLD : A_NORMAL, 0, nullptr);
  mvadd_wch(row, column, &cell);
}

void TerminalConsole::PlaceCursor() {
  const int column = std::min(screen_->column(), kColumns - 1);
  move(screen_->row() - view_.top, std::clamp(column - view_.left, 0, view_.columns - 1));
  curs_set(screen_->editing() ? 1 : 0);
}

void TerminalConsole::DrawMarker() {
  if (markerDrawn_ || !view_.marker) return;
  markerDrawn_ = true;
  attron(A_REVERSE);
  mvaddnstr(view_.rows, 0, HiddenText(view_).c_str(), COLS);
  attroff(A_REVERSE);
  clrtoeol();
}

// The caption's row: the first below the grid, else the status line, else none.
bool TerminalConsole::CaptionHasRow() const { return LINES > view_.belowRow(); }

void TerminalConsole::DrawCaption() {
  if (captionDrawn_ || !captionsOn_) return;
  captionDrawn_ = true;
  if (!CaptionHasRow()) {
    std::string text;
    for (char ch : caption_) text += codePage_.Utf8(static_cast<std::uint8_t>(ch));
    ShowOnStatusLine(text);
    return;
  }
  const std::string_view tail = CaptionTail(caption_, COLS);
  move(view_.belowRow(), 0);
  clrtoeol();
  for (std::size_t i = 0; i < tail.size(); ++i) {
    PutCell(view_.belowRow(), static_cast<int>(i), static_cast<std::uint8_t>(tail[i]), true);
  }
}

// The last notice, wrapped to the terminal's width: on the rows below the grid (after the
// caption's), or on the terminal's status line when the caption does not use it; a
// terminal with neither has it over the grid's bottom rows until the next key is typed.
void TerminalConsole::DrawNotice() {
  if (noticeDrawn_ || notices_.empty()) return;
  noticeDrawn_ = true;
  const std::string text = "votri: " + notices_.back();
  const std::vector<std::string> lines = WrapText(text, COLS);
  const int first = view_.belowRow() + (captionsOn_ && CaptionHasRow() ? 1 : 0);
  const int count = static_cast<int>(lines.size());
  if (first < LINES) {
    move(first, 0);
    clrtobot();
  }
  if (first + count <= LINES) {
    for (int i = 0; i < count; ++i) mvaddstr(first + i, 0, lines[i].c_str());
    return;
  }
  const bool statusLineFree = !captionsOn_ || CaptionHasRow();
  if (statusLineFree && ShowOnStatusLine(text)) return;
  if (noticeDismissed_) return;
  HideNoticeOverGrid();
  noticeRowsOverGrid_ = std::min(count, view_.rows);
  const int top = view_.rows - noticeRowsOverGrid_;
  attron(A_REVERSE);
  for (int i = 0; i < noticeRowsOverGrid_; ++i) {
    mvaddnstr(top + i, 0, lines[count - noticeRowsOverGrid_ + i].c_str(), COLS);
    clrtoeol();
  }
  attroff(A_REVERSE);
}

bool TerminalConsole::ShowOnStatusLine(const std::string& line) {
  char* toStatus = tigetstr("tsl");
  char* fromStatus = tigetstr("fsl");
  if (tigetflag("hs") <= 0 || !Usable(toStatus) || !Usable(fromStatus)) return false;
  putp(tiparm(toStatus, 0));
  putp(line.c_str());
  putp(fromStatus);
  std::fflush(stdout);  // putp writes through stdio, not through ncurses' own buffer
  statusLineUsed_ = true;
  return true;
}

// The next drawing of the grid draws its bottom rows again, over the notice.
void TerminalConsole::HideNoticeOverGrid() {
  if (noticeRowsOverGrid_ == 0) return;
  for (int r = view_.rows - noticeRowsOverGrid_; r < view_.rows; ++r) {
    shown_[view_.top + r].fill(kNotShown);
  }
  noticeRowsOverGrid_ = 0;
}

void TerminalConsole::OnResize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  ClearAll();
  Present();
}

// The terminal cleared: the next drawing draws everything again.
void TerminalConsole::ClearAll() {
  clear();
  for (auto& row : shown_) row.fill(kNotShown);
  noticeDrawn_ = false;
  noticeRowsOverGrid_ = 0;
  captionDrawn_ = false;
  markerDrawn_ = false;
}

void TerminalConsole::OnBeep() {
  if (!restored_) beep();
}

// Keys.

// Runs in the host's wait: gathers the keys, and stops watching a terminal that is gone.
void TerminalConsole::OnInput(bool hungUp) {
  if (hungUp) {
    EndInput();
    wait_.SetWatched(inputSource_, false);
  }
  GatherKeys();
}

// Keys a PC lacks are passed over.
void TerminalConsole::GatherKeys() {
  if (restored_) return;
  for (;;) {
    wint_t ch = 0;
    const int status = wget_wch(stdscr, &ch);
    if (status == ERR) return;
    const std::string key = status == KEY_CODE_YES
                                ? PcKeyForCursesKey(static_cast<int>(ch))
                                : PcKeyForCharacter(static_cast<char32_t>(ch), codePage_);
    if (key.empty()) continue;
    if (noticeRowsOverGrid_ > 0) noticeDismissed_ = true;
    HideNoticeOverGrid();
    QueueKey(key);
  }
}

}  // namespace votri
