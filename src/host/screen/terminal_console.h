#pragma once
// The console on a text terminal through ncurses: the 80x30 grid at the top left, the code
// page shown as Unicode, keys as a PC keyboard gives them. A terminal smaller than the grid
// shows the part of it that holds the cursor, with a row saying what is hidden. The
// captions stand on the row below the grid when the terminal has one, else on its status
// line. The host's notices, wrapped, stand on the rows below that, else on the status line
// when the captions leave it free, else over the grid's bottom rows until the next key.
// Typed keys are read whenever the host's wait sees them, during a sound too, so that a
// Ctrl+C breaks there.
#include <array>
#include <string>
#include <vector>

#include "host/screen/console_backend.h"
#include "host/screen/cp437.h"
#include "host/screen/poll_wait.h"
#include "host/screen/terminal_layout.h"

struct screen;  // ncurses

namespace votri {

// The PC key for an ncurses function key code; nothing for keys a PC lacks.
std::string PcKeyForCursesKey(int code);

class TerminalConsole : public ConsoleBackend {
 public:
  // Takes over the terminal on stdin and stdout; throws std::runtime_error when ncurses
  // cannot use it.
  explicit TerminalConsole(PollWait& wait);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Restore() override;
  void Notify(const std::string& text) override;
  void ShowCaption(const std::string& line) override;

  void OnBeep() override;
  void Present() override;

 protected:
  // Every key typed so far; they are read in the host's wait too, during a sound as well.
  void GatherKeys() override;
  void OnResize() override;

 private:
  void DrawGrid();
  void PutCell(int row, int column, std::uint8_t ch, bool bold = false);
  void PlaceCursor();
  void DrawMarker();
  bool CaptionHasRow() const;
  void DrawCaption();
  void DrawNotice();
  bool ShowOnStatusLine(const std::string& line);
  void HideNoticeOverGrid();
  void ClearAll();
  void OnInput(bool hungUp);

  PollWait& wait_;
  int inputSource_;
  Cp437 codePage_;
  ::screen* terminal_ = nullptr;
  bool restored_ = false;
  std::vector<std::string> notices_;  // printed again once the terminal is restored
  bool noticeDrawn_ = true;
  int noticeRowsOverGrid_ = 0;  // the grid's bottom rows a notice stands over
  bool noticeDismissed_ = false;  // a key took it off the grid: it stays off
  bool captionsOn_ = false;      // captions come: they keep their place
  std::string caption_;
  bool captionDrawn_ = true;
  TerminalView view_;
  bool markerDrawn_ = false;
  bool statusLineUsed_ = false;
  static constexpr int kNotShown = -1;
  std::array<std::array<int, kColumns>, kRows> shown_{};
};

}  // namespace votri
