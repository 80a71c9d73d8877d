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

namespace votri {
namespace {

constexpr std::string_view kTooSmallNote =
    "VOTRI needs a terminal of at least 80 columns and 30 rows.";

// ncurses writes Unicode in the locale's encoding, so the character type must be UTF-8.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool IsQuitKey(const std::string& key) {
  return key == "q" || key == "Q" || key == std::string(1, kEscape) ||
         key == std::string(1, kCtrlC);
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
  endwin();
  delscreen(terminal_);
  for (const auto& text : notices_) NoticeOnStderr(text);
  if (!farewell_.empty()) std::fprintf(stderr, "%s\n", farewell_.c_str());
}

void TerminalConsole::Notify(const std::string& text) {
  notices_.push_back(text);
  noticeDrawn_ = false;
  Present();
}

// Drawing: only the cells that changed since the last time are sent.

bool TerminalConsole::TooSmall() const { return COLS < kColumns || LINES < kRows; }

void TerminalConsole::Present() {
  if (restored_ || screen_ == nullptr) return;
  if (TooSmall()) {
    DrawTooSmall();
  } else {
    DrawGrid();
    DrawNotice();
  }
  refresh();
}

void TerminalConsole::DrawGrid() {
  if (showedTooSmall_) {
    ClearAll();
    showedTooSmall_ = false;
  }
  const int rows = noticeOverGrid_ ? kRows - 1 : kRows;  // the notice stands on the last
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const std::uint8_t ch = screen_->CharAt(r, c);
      if (shown_[r][c] == ch) continue;
      const wchar_t glyph[2] = {static_cast<wchar_t>(codePage_.CodePoint(ch)), L'\0'};
      cchar_t cell;
      setcchar(&cell, glyph, A_NORMAL, 0, nullptr);
      mvadd_wch(r, c, &cell);
      shown_[r][c] = ch;
    }
  }
  move(screen_->row(), std::min(screen_->column(), kColumns - 1));
  curs_set(screen_->editing() ? 1 : 0);
}

// The last notice: on the row below the grid, or on the terminal's status line; a terminal
// with neither has it over the grid's bottom row until the next key is typed.
void TerminalConsole::DrawNotice() {
  if (noticeDrawn_ || notices_.empty()) return;
  noticeDrawn_ = true;
  const std::string line = "votri: " + notices_.back();
  if (LINES > kRows) {
    mvaddnstr(kRows, 0, line.c_str(), COLS);
    clrtoeol();
  } else if (!ShowOnStatusLine(line)) {
    attron(A_REVERSE);
    mvaddnstr(kRows - 1, 0, line.c_str(), kColumns);
    attroff(A_REVERSE);
    clrtoeol();
    noticeOverGrid_ = true;
  }
  move(screen_->row(), std::min(screen_->column(), kColumns - 1));
}

bool TerminalConsole::ShowOnStatusLine(const std::string& line) {
  char* toStatus = tigetstr("tsl");
  char* fromStatus = tigetstr("fsl");
  const auto usable = [](char* cap) {
    return cap != nullptr && cap != reinterpret_cast<char*>(-1);  // absent, or not a string
  };
  if (tigetflag("hs") <= 0 || !usable(toStatus) || !usable(fromStatus)) return false;
  putp(tiparm(toStatus, 0));
  putp(line.c_str());
  putp(fromStatus);
  std::fflush(stdout);  // putp writes through stdio, not through ncurses' own buffer
  return true;
}

// The next drawing of the grid draws its bottom row again, over the notice.
void TerminalConsole::HideNoticeOverGrid() {
  if (!noticeOverGrid_) return;
  noticeOverGrid_ = false;
  shown_[kRows - 1].fill(kNotShown);
}

void TerminalConsole::DrawTooSmall() {
  erase();
  const std::string size = "This one has " + std::to_string(COLS) + " columns and " +
                           std::to_string(LINES) + " rows.";
  const std::string lines[] = {std::string(kTooSmallNote), size,
                               "Enlarge it to go on, or press Q to quit."};
  for (int i = 0; i < 3 && i < LINES; ++i) mvaddnstr(i, 0, lines[i].c_str(), COLS);
  curs_set(0);
  showedTooSmall_ = true;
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
  noticeOverGrid_ = false;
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

// Keys a PC lacks are passed over; while the terminal is too small only the quit keys act.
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
    HideNoticeOverGrid();
    if (!TooSmall()) {
      QueueKey(key);
    } else if (IsQuitKey(key)) {
      farewell_ = kTooSmallNote;
      EndProgram(kExitFatal);
    }
  }
}

}  // namespace votri
