#pragma once
// The console over plain byte streams: the text placed on the screen is written as it is,
// one line per row, and the input is read a byte at a time as keys. Its input is read only
// while a key is waited for, so that bytes are taken in order: during a sound only SIGINT
// breaks. An output that fails (a full disk, a closed pipe) ends the program with status 1
// and one line on stderr.
#include <optional>
#include <string>

#include "host/screen/console_backend.h"
#include "host/screen/fd_io.h"

namespace votri {

class StreamConsole : public ConsoleBackend {
 public:
  StreamConsole(int inputFd, int outputFd, HostWait& wait);
  ~StreamConsole() override;

  // Writes what is left; throws ProgramExit{1} when the output failed.
  void Restore() override;
  // On stderr at once, after the output placed so far.
  void Notify(const std::string& text) override;
  // On stderr, one line a phrase: each word as it is heard, the line's end when the phrase
  // has been heard. A notice in between ends the line; the phrase then starts again.
  void ShowCaption(const std::string& line) override;
  void CaptionEnded() override;

  void OnPut(std::uint8_t ch) override;
  void OnNewRow() override;
  void OnClear() override;
  void OnEditBegin() override;
  void OnEditEnd(std::string_view line) override;
  void Present() override;

  std::string WaitKey() override;
  std::string PollKey() override;
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds timeout) override;

 protected:
  bool TakeBreak() override;

 private:
  void Place(char ch);
  void EndRow();
  void Flush(bool mayEnd = true);
  void ReportOutputFailed(int error);
  void EndCaptionLine();

  // A key from what has arrived, if there is one; at the end of input the Enter that ends
  // a line read's unfinished last line, then InputEnded.
  std::optional<std::string> NextKey();
  // True when NextKey has a key to give without reading any further.
  bool KeyReady();
  void DropLineFeedAfterReturn();
  // Reads what the input or the signal pipe has, waiting at most until the deadline.
  void Gather(std::optional<fdio::Clock::time_point> deadline);
  // The next key NextKey gives, when KeyReady.
  std::string PeekKey() const;
  void ReadInput();
  void TakeSignals();

  int inputFd_;
  int outputFd_;
  HostWait& wait_;
  int inputSource_;

  std::string output_;
  bool outputFailed_ = false;
  int column_ = 0;
  bool editing_ = false;
  std::string captionWritten_;  // the part of a caption on stderr's unfinished line

  std::string input_;  // bytes read and not yet taken
  std::size_t next_ = 0;
  int interrupts_ = 0;
  bool inputEnded_ = false;
  bool afterReturn_ = false;  // the last byte taken was a carriage return
  bool lineOpen_ = false;     // a line read took keys since the last Enter
};

}  // namespace votri
