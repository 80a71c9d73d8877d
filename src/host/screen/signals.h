#pragma once
// The signals every console answers: SIGINT becomes a Ctrl+C key, SIGTERM and SIGHUP end
// the program as the end of input does (exit status 128 + the signal's number), SIGWINCH
// tells the terminal to look at its size. The handlers only count what arrived, write a
// byte to a pipe, which the host's wait sleeps on, and raise a flag, so that looking for
// signals between waits costs no system call; a full pipe loses no signal.
#include <csignal>

#include "host/screen/host_wait.h"

namespace votri {

class SignalWatch {
 public:
  // Installs the handlers and ignores SIGPIPE and SIGXFSZ (a closed output, or a file past
  // the size limit, is seen as a failed write).
  // Create it before ncurses or SDL start, so that they keep these handlers. One at a time.
  SignalWatch();
  // Puts the handlers back as they were.
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable while signals wait to be taken.
  int fd() const { return readFd_; }

  // Reads the signals that arrived into the watch, for the next Take; never throws.
  void Collect();
  // Takes the signals that arrived so far, without waiting. After a SIGTERM or SIGHUP this
  // throws ProgramExit{128 + signal}, and again on every later call.
  HostSignals Take();

 private:
  static void Handle(int signal);

  int readFd_ = -1;
  int writeFd_ = -1;

  int ending_ = 0;
  HostSignals pending_;
  struct sigaction oldInt_ {}, oldTerm_ {}, oldHup_ {}, oldWinch_ {}, oldPipe_ {}, oldXfsz_ {};
};

}  // namespace votri
