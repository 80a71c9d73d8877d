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
#include "host/screen/poll_wait.h"

namespace votri {

class StreamConsole : public ConsoleBackend {
 public:
  StreamConsole(int inputFd, int outputFd, PollWait& wait);
  ~StreamConsole() override;

  // Writes what is left; throws ProgramExit{1} when the output failed.
  void Restore() override;
  // On stderr at once, after the output placed so far.
  void Notify(const std::string& text) override;
  // On stderr, one line a phrase: each word as it is heard, the line's end when the phrase
  // has been heard. A notice in between ends the line; the phrase then starts again.
  void ShowCaption(const std::string& line) override;
  // Its stderr has them only when asked: a script reading it expects notices alone.
  bool CaptionsByDefault() const override { return false; }
  void CaptionEnded() override;

  void OnPut(std::uint8_t ch) override;
  void OnNewRow() override;
  void OnClear() override;
  void OnEditEnd(std::string_view line) override;
  void Present() override;

  // The bytes of a stream are no keys typed ahead: they wait their turn.
  void DiscardTypeAhead() override {}

 protected:
  // One byte at a time, and only when the queue is empty, so that the bytes wait in order
  // behind a sound (only a SIGINT breaks it); at the end of input the Enter that ends a line
  // read's unfinished last line.
  void GatherKeys() override;
  // Reads the input only while a key is waited for.
  void AwaitKeys(std::optional<HostWait::Clock::time_point> deadline) override;

 private:
  bool Editing() const;
  void Place(char ch);
  void EndRow();
  void Flush(bool mayEnd = true);
  void ReportOutputFailed(int error);
  void EndCaptionLine();

  void DropLineFeedAfterReturn();
  void ReadInput();

  int inputFd_;
  int outputFd_;
  PollWait& wait_;
  int inputSource_;

  std::string output_;
  bool outputFailed_ = false;
  int column_ = 0;
  std::string captionWritten_;  // the part of a caption on stderr's unfinished line

  std::string input_;  // bytes read and not yet taken
  std::size_t next_ = 0;
  bool endOfFile_ = false;
  bool afterReturn_ = false;  // the last byte taken was a carriage return
};

}  // namespace votri
