#include "host/screen/stream_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "runtime/program_exit.h"

namespace votri {
namespace {

constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::size_t kReadSize = 1 << 12;

// The key a byte of input stands for.
char KeyForByte(char byte) {
  switch (byte) {
    case '\n': return kEnter;
    case 0x7F: return kBackspace;
    default: return byte;
  }
}

}  // namespace

StreamConsole::StreamConsole(int inputFd, int outputFd, PollWait& wait)
    : ConsoleBackend(wait),
      inputFd_(inputFd),
      outputFd_(outputFd),
      wait_(wait),
      inputSource_(wait.Watch(inputFd, [this](bool) { ReadInput(); })) {
  wait_.SetWatched(inputSource_, false);
}

StreamConsole::~StreamConsole() { Flush(false); }

void StreamConsole::Restore() {
  Flush();
  EndCaptionLine();
  if (outputFailed_) throw ProgramExit{kExitFatal};
}

void StreamConsole::Notify(const std::string& text) {
  Flush();
  EndCaptionLine();
  NoticeOnStderr(text);
}

void StreamConsole::ShowCaption(const std::string& line) {
  if (line.empty()) return;
  Flush(false);
  const bool continues = !captionWritten_.empty() && line.starts_with(captionWritten_);
  if (!continues) EndCaptionLine();
  [[maybe_unused]] const bool written =
      fdio::WriteAll(STDERR_FILENO, line.substr(captionWritten_.size()));
  captionWritten_ = line;
}

void StreamConsole::CaptionEnded() { EndCaptionLine(); }

void StreamConsole::EndCaptionLine() {
  if (captionWritten_.empty()) return;
  captionWritten_.clear();
  [[maybe_unused]] const bool written = fdio::WriteAll(STDERR_FILENO, "\n");
}

// Output: the placed text, with a line end wherever the cursor moves to a new row.

void StreamConsole::Place(char ch) {
  if (column_ == kColumns) EndRow();
  output_.push_back(ch);
  ++column_;
  if (output_.size() >= kFlushSize) Flush();
}

void StreamConsole::EndRow() {
  output_.push_back('\n');
  column_ = 0;
}

bool StreamConsole::Editing() const { return screen_ != nullptr && screen_->editing(); }

void StreamConsole::OnPut(std::uint8_t ch) {
  if (!Editing()) Place(static_cast<char>(ch));
}

void StreamConsole::OnNewRow() {
  if (!Editing()) EndRow();
}

void StreamConsole::OnClear() {
  if (column_ != 0) EndRow();
  output_ += "\f\n";
}

// The typed line is written once, as it stands when its editing ends.
void StreamConsole::OnEditEnd(std::string_view line) {
  for (char ch : line) Place(ch);
}

void StreamConsole::Present() { Flush(); }

// While the output takes nothing, a SIGTERM or SIGHUP ends the program as at a key read,
// and a SIGINT breaks it (status 130: the break's own message could not be seen either).
// Without leave to end it, as when the console is destroyed, the rest is dropped.
void StreamConsole::Flush(bool mayEnd) {
  const std::string pending = std::exchange(output_, {});
  std::string_view rest = pending;
  while (!rest.empty() && !outputFailed_) {
    errno = 0;
    const auto outcome = fdio::WriteUnlessSignalled(outputFd_, rest, wait_.signals().fd());
    if (outcome == fdio::WriteOutcome::kFailed) ReportOutputFailed(errno);
    if (outcome != fdio::WriteOutcome::kSignal) continue;
    if (!mayEnd) break;
    if (wait_.TakeSignals().interrupts > 0) throw ProgramExit{kExitBreak};
  }
}

// One line on stderr; the program ends at its next key read, or when the console is given
// back, with status 1.
void StreamConsole::ReportOutputFailed(int error) {
  outputFailed_ = true;
  const std::string line = std::string("votri: cannot write to standard output: ") +
                           (error != 0 ? std::strerror(error) : "nothing was written") + "\n";
  [[maybe_unused]] const bool reported = fdio::WriteAll(STDERR_FILENO, line);
}

// Input: one byte is one key.

void StreamConsole::GatherKeys() {
  if (outputFailed_) throw ProgramExit{kExitFatal};  // nobody sees the program any more
  if (KeysQueued()) return;
  DropLineFeedAfterReturn();
  if (next_ < input_.size()) {
    const char byte = input_[next_++];
    afterReturn_ = byte == '\r';
    QueueKey(std::string(1, KeyForByte(byte)));
  } else if (endOfFile_ && LineBegun()) {
    QueueKey(std::string(1, kEnter));
  } else if (endOfFile_) {
    EndInput();
  }
}

// A carriage return is the Enter key by itself, so the line feed of a CR LF is dropped.
void StreamConsole::DropLineFeedAfterReturn() {
  if (afterReturn_ && next_ < input_.size()) {
    if (input_[next_] == '\n') ++next_;
    afterReturn_ = false;
  }
}

void StreamConsole::AwaitKeys(std::optional<HostWait::Clock::time_point> deadline) {
  wait_.SetWatched(inputSource_, true);
  ConsoleBackend::AwaitKeys(deadline);
  wait_.SetWatched(inputSource_, false);
}

void StreamConsole::ReadInput() {
  if (next_ == input_.size()) {
    input_.clear();
    next_ = 0;
  }
  char buffer[kReadSize];
  const long n = fdio::ReadSome(inputFd_, buffer, sizeof buffer);
  if (n <= 0) {
    endOfFile_ = true;
  } else {
    input_.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace votri
