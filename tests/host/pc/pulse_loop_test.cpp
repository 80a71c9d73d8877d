#include "host/pc/pulse_loop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <sys/time.h>

#include <chrono>

namespace votri {
namespace {

using namespace std::chrono_literals;

// Whether the loop's ready descriptor becomes readable within the time given.
bool ReadyWithin(const PulseLoop& loop, std::chrono::milliseconds time) {
  pollfd ready{loop.readyFd(), POLLIN, 0};
  return poll(&ready, 1, static_cast<int>(time.count())) == 1;
}

// Handlers that count their runs in the int their userdata points to.
void TakeAByte(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* runs) {
  char byte;
  [[maybe_unused]] const auto n = read(fd, &byte, 1);
  ++*static_cast<int*>(runs);
}
void CountTimer(pa_mainloop_api*, pa_time_event*, const timeval*, void* runs) {
  ++*static_cast<int*>(runs);
}
void CountOnce(pa_mainloop_api* api, pa_defer_event* event, void* runs) {
  ++*static_cast<int*>(runs);
  api->defer_enable(event, 0);
}

class PulseLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loop.ok());
    ASSERT_EQ(pipe(fds), 0);
  }
  void TearDown() override {
    close(fds[0]);
    close(fds[1]);
  }

  PulseLoop loop;
  int fds[2] = {-1, -1};
  int runs = 0;
};

// A descriptor the loop watches makes the ready descriptor readable when it has something,
// and the loop's handler runs in Serve; once the handler has taken it, the ready descriptor
// is quiet again.
TEST_F(PulseLoopTest, AWatchedDescriptorWakesTheWaitAndItsHandlerRunsInServe) {
  pa_mainloop_api* api = loop.api();
  pa_io_event* io = api->io_new(api, fds[0], PA_IO_EVENT_INPUT, &TakeAByte, &runs);
  loop.Serve();
  EXPECT_FALSE(ReadyWithin(loop, 20ms));
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_TRUE(ReadyWithin(loop, 1000ms));
  loop.Serve();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ReadyWithin(loop, 20ms));
  api->io_free(io);
}

// The loop's next timeout makes the ready descriptor readable when it comes, not before;
// work it defers is done in Serve.
TEST_F(PulseLoopTest, TimersAndDeferredWorkWakeTheWaitWhenDue) {
  pa_mainloop_api* api = loop.api();
  timeval when;
  gettimeofday(&when, nullptr);
  when.tv_usec += 100'000;
  if (when.tv_usec >= 1'000'000) {
    when.tv_sec += 1;
    when.tv_usec -= 1'000'000;
  }
  pa_time_event* timer = api->time_new(api, &when, &CountTimer, &runs);
  loop.Serve();
  EXPECT_FALSE(ReadyWithin(loop, 20ms));
  EXPECT_TRUE(ReadyWithin(loop, 2000ms));
  loop.Serve();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ReadyWithin(loop, 20ms));
  api->time_free(timer);

  pa_defer_event* deferred = api->defer_new(api, &CountOnce, &runs);
  loop.Serve();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(ReadyWithin(loop, 20ms));
  api->defer_free(deferred);
}

// RunUntil sleeps in the loop until its condition holds, or gives up at the deadline.
TEST_F(PulseLoopTest, RunUntilWaitsForItsConditionOrTheDeadline) {
  pa_mainloop_api* api = loop.api();
  pa_io_event* io = api->io_new(api, fds[0], PA_IO_EVENT_INPUT, &TakeAByte, &runs);
  EXPECT_FALSE(loop.RunUntil([&] { return runs > 0; }, PulseLoop::Clock::now() + 50ms));
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_TRUE(loop.RunUntil([&] { return runs > 0; }, PulseLoop::Clock::now() + 5s));
  api->io_free(io);
}

// A loop told to forget its descriptors (the server has gone) never wakes the wait again.
TEST_F(PulseLoopTest, AForgottenLoopStaysQuiet) {
  pa_mainloop_api* api = loop.api();
  pa_io_event* io = api->io_new(api, fds[0], PA_IO_EVENT_INPUT, &TakeAByte, &runs);
  loop.Serve();
  loop.Forget();
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  EXPECT_FALSE(ReadyWithin(loop, 50ms));
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  loop.Serve();
  EXPECT_FALSE(ReadyWithin(loop, 50ms));
  api->io_free(io);
}

}  // namespace
}  // namespace votri
