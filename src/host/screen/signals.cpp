#include "host/screen/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "runtime/program_exit.h"

namespace votri {
namespace {

// What a signal handler may reach: the write end of the watch's pipe, what arrived, and a
// flag that says something may have. The pipe only wakes the watch: what arrived is kept
// in the counters, so that a full pipe loses nothing.
volatile std::sig_atomic_t gSignalPipe = -1;
volatile std::sig_atomic_t gSignalArrived = 0;
std::atomic<int> gEndingSignal{0};  // the first SIGTERM or SIGHUP
std::atomic<int> gInterrupts{0};
std::atomic<bool> gResized{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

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
  switch (signal) {
    case SIGINT: gInterrupts.fetch_add(1); break;
    case SIGWINCH: gResized.store(true); break;
    default: {
      int none = 0;
      gEndingSignal.compare_exchange_strong(none, signal);
      break;
    }
  }
  // A full pipe already holds enough to wake the reader; the byte may be dropped. The flag
  // is raised after the write, so that the pipe never holds a byte that the flag denies
  // (the handler may run on another thread while the watch reads).
  const unsigned char wake = 1;
  [[maybe_unused]] const auto written = write(gSignalPipe, &wake, 1);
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
  gEndingSignal = 0;
  gInterrupts = 0;
  gResized = false;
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

// Empties the pipe and moves what arrived into pending_ and ending_. The flag is lowered
// before, so a signal that comes meanwhile raises it again.
void SignalWatch::Collect() {
  if (gSignalArrived == 0) return;
  gSignalArrived = 0;
  unsigned char wakes[64];
  for (;;) {
    const auto n = read(readFd_, wakes, sizeof wakes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
  }
  pending_.interrupts += gInterrupts.exchange(0);
  if (gResized.exchange(false)) pending_.resized = true;
  if (ending_ == 0) ending_ = gEndingSignal.load();
}

HostSignals SignalWatch::Take() {
  Collect();
  if (ending_ != 0) throw ProgramExit{128 + ending_};
  return std::exchange(pending_, HostSignals{});
}

}  // namespace votri
