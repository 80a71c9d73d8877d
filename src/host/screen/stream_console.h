#pragma once
// The console over plain byte streams: the text placed on the screen is written as it is,
// one line per row, and the input is read a byte at a time as keys.
#include <optional>
#include <string>

#include "host/screen/console_backend.h"
#include "host/screen/fd_io.h"

namespace votri {

class StreamConsole : public ConsoleBackend {
 public:
  StreamConsole(int inputFd, int outputFd, SignalWatch& signals);
  ~StreamConsole() override;

  void Restore() override;
  // On stderr at once, after the output placed so far.
  void Notify(const std::string& text) override;

  void OnPut(std::uint8_t ch) override;
  void OnNewRow() override;
  void OnClear() override;
  void OnEditBegin() override;
  void OnEditEnd(std::string_view line) override;
  void Present() override;

  std::string WaitKey() override;
  std::string PollKey() override;
  bool KeyWaiting(std::chrono::milliseconds timeout) override;

 private:
  void Place(char ch);
  void EndRow();
  void Flush();

  // A key from what has arrived, if there is one; at the end of input the Enter that ends
  // a line read's unfinished last line, then InputEnded.
  std::optional<std::string> NextKey();
  // True when NextKey has a key to give without reading any further.
  bool KeyReady();
  void DropLineFeedAfterReturn();
  // Reads what the input or the signal pipe has, waiting at most until the deadline.
  void Gather(std::optional<fdio::Clock::time_point> deadline);
  void ReadInput();
  void TakeSignals();

  int inputFd_;
  int outputFd_;
  SignalWatch& signals_;

  std::string output_;
  bool outputClosed_ = false;
  int column_ = 0;
  bool editing_ = false;

  std::string input_;  // bytes read and not yet taken
  std::size_t next_ = 0;
  int interrupts_ = 0;
  bool inputEnded_ = false;
  bool afterReturn_ = false;  // the last byte taken was a carriage return
  bool lineOpen_ = false;     // a line read took keys since the last Enter
};

}  // namespace votri
