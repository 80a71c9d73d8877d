// The program's one sleep in a WebAssembly build. A JavaScript engine runs the program on
// its only thread, so a poll(2) that blocked would keep from it everything it waits for:
// the page's keys, the audio side asking for more, Node's input and signals. Instead the
// program is suspended (Asyncify) and the engine goes about its events; whatever the program
// may wait for wakes it (host_library.js), and so does the deadline, from the one timer set
// while a deadline is near. Waiting for a key sets no timer at all.
#include <csignal>

#include "host/screen/sleep_in_poll.h"

extern "C" {
// Suspends the program until the host wakes it or the timeout passes (-1: no timeout).
void votri_suspend(int timeoutMs);
// A signal that Node caught for the program since it was last asked, or 0 for none.
int votri_next_signal();
}

namespace votri {
namespace {

// The signals go the way they go on Linux: through the handlers the program installed.
void RaiseCaughtSignals() {
  while (const int signal = votri_next_signal()) std::raise(signal);
}

}  // namespace

// One suspension at most: whatever wakes the program may have come without a descriptor
// (a key on the page, the audio side taking sound), so the caller looks again.
int SleepInPoll(pollfd* fds, nfds_t count, int timeoutMs) {
  RaiseCaughtSignals();
  const int ready = poll(fds, count, 0);
  if (ready != 0 || timeoutMs == 0) return ready;
  votri_suspend(timeoutMs);
  RaiseCaughtSignals();
  return poll(fds, count, 0);
}

}  // namespace votri
