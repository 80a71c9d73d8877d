#pragma once
// The one call in which the program's thread sleeps: poll(2) on Linux. A build for a
// JavaScript engine has no thread to block, so there it suspends the program instead (see
// host/web/suspending_poll.cpp).
#include <poll.h>

namespace votri {

// As poll(2): sleeps until one of the descriptors has something or the timeout passes (in
// milliseconds; -1 for none, 0 only looks), and returns how many have something.
int SleepInPoll(pollfd* fds, nfds_t count, int timeoutMs);

}  // namespace votri
