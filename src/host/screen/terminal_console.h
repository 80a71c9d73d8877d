#pragma once
// The console on a text terminal through ncurses: the 80x30 grid at the top left, the code
// page shown as Unicode, keys as a PC keyboard gives them. The host's notices stand on the
// row below the grid when the terminal has one, else on its status line when it has that,
// else over the grid's bottom row until the next key. Typed keys are read whenever the
// host's wait sees them, during a sound too, so that a Ctrl+C breaks there.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/screen/console_backend.h"
#include "host/screen/cp437.h"
#include "host/screen/fd_io.h"

struct screen;  // ncurses

namespace votri {

// The PC key for an ncurses function key code; nothing for keys a PC lacks.
std::string PcKeyForCursesKey(int code);

class TerminalConsole : public ConsoleBackend {
 public:
  // Takes over the terminal on stdin and stdout; throws std::runtime_error when ncurses
  // cannot use it.
  explicit TerminalConsole(HostWait& wait);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Restore() override;
  void Notify(const std::string& text) override;

  void OnBeep() override;
  void OnEditBegin() override;
  void OnEditEnd(std::string_view line) override;
  void Present() override;

  std::string WaitKey() override;
  std::string PollKey() override;
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds timeout) override;
  void DiscardTypeAhead() override;

 protected:
  bool TakeBreak() override;

 private:
  bool TooSmall() const;
  void DrawGrid();
  void DrawTooSmall();
  void DrawNotice();
  bool ShowOnStatusLine(const std::string& line);
  void HideNoticeOverGrid();
  void Resize();
  void ClearAll();
  // The next key typed or waiting, without waiting for one.
  std::optional<std::string> TakeKey();
  // Reads every key typed so far into pending_.
  void ReadTypedKeys();
  void OnInput(bool hungUp);
  // Ends the program once a quit key was typed on a terminal too small.
  void QuitIfAsked();
  // A SIGINT is a Ctrl+C key, a SIGWINCH a new size; SIGTERM and SIGHUP throw.
  void TakeSignals();
  // Waits without spinning for typing or a signal, at most until the deadline.
  void Await(std::optional<fdio::Clock::time_point> deadline);

  HostWait& wait_;
  int inputSource_;
  bool hungUp_ = false;
  bool quitAsked_ = false;
  Cp437 codePage_;
  ::screen* terminal_ = nullptr;
  bool restored_ = false;
  std::string farewell_;  // printed once the terminal is restored
  std::vector<std::string> notices_;  // printed again once the terminal is restored
  bool noticeDrawn_ = true;
  bool noticeOverGrid_ = false;
  std::deque<std::string> pending_;
  static constexpr int kNotShown = -1;
  std::array<std::array<int, kColumns>, kRows> shown_{};
  bool showedTooSmall_ = false;
  bool editing_ = false;
};

}  // namespace votri
