#include "host/screen/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "runtime/program_exit.h"

namespace votri {
namespace {

// What a signal handler may reach: the write end of the watch's pipe, and a flag that says
// the pipe may hold something.
volatile std::sig_atomic_t gSignalPipe = -1;
volatile std::sig_atomic_t gSignalArrived = 0;

void Install(int signal, void (*handler)(int), struct sigaction* old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, old);
}

}  // namespace

void SignalWatch::Handle(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds enough to wake the reader; the byte may be dropped. The flag
  // is raised after the write, so that the pipe never holds a byte that the flag denies
  // (the handler may run on another thread while the watch reads).
  [[maybe_unused]] const auto written = write(gSignalPipe, &number, 1);
  gSignalArrived = 1;
  errno = saved;
}

SignalWatch::SignalWatch() {
  if (gSignalPipe != -1) throw std::logic_error("only one signal watch at a time");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "signal pipe");
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  gSignalPipe = writeFd_;
  gSignalArrived = 0;
  Install(SIGINT, &SignalWatch::Handle, &oldInt_);
  Install(SIGTERM, &SignalWatch::Handle, &oldTerm_);
  Install(SIGHUP, &SignalWatch::Handle, &oldHup_);
  Install(SIGWINCH, &SignalWatch::Handle, &oldWinch_);
  Install(SIGPIPE, SIG_IGN, &oldPipe_);
  // A file that outgrows the size limit is then a failed write (EFBIG), not the end.
  Install(SIGXFSZ, SIG_IGN, &oldXfsz_);
}

SignalWatch::~SignalWatch() {
  sigaction(SIGINT, &oldInt_, nullptr);
  sigaction(SIGTERM, &oldTerm_, nullptr);
  sigaction(SIGHUP, &oldHup_, nullptr);
  sigaction(SIGWINCH, &oldWinch_, nullptr);
  sigaction(SIGPIPE, &oldPipe_, nullptr);
  sigaction(SIGXFSZ, &oldXfsz_, nullptr);
  gSignalPipe = -1;
  close(readFd_);
  close(writeFd_);
}

// Reads every signal number waiting in the pipe into pending_ and ending_. The flag is
// lowered before the pipe is read, so a signal that comes meanwhile raises it again.
void SignalWatch::Collect() {
  if (gSignalArrived == 0) return;
  gSignalArrived = 0;
  unsigned char numbers[64];
  for (;;) {
    const auto n = read(readFd_, numbers, sizeof numbers);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) {
      switch (numbers[i]) {
        case SIGINT: ++pending_.interrupts; break;
        case SIGWINCH: pending_.resized = true; break;
        default:
          if (ending_ == 0) ending_ = numbers[i];
          break;
      }
    }
  }
}

SignalWatch::Arrived SignalWatch::Take() {
  Collect();
  if (ending_ != 0) throw ProgramExit{128 + ending_};
  return std::exchange(pending_, Arrived{});
}

}  // namespace votri
