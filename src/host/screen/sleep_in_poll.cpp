/*
 * Hands its arguments to poll(2) and returns the result unchanged.
 */
#include "host/screen/sleep_in_poll.h"

namespace votri {

int SleepInPoll(pollfd* fds, nfds_t count, int timeoutMs) { return poll(fds, count, timeoutMs); }

}  // namespace votri
