/*
 * Exercises one blocking wait over several descriptors, using real pipes and real signals. Each
 * test makes a single thing able to end the wait: a readable pipe, a deadline, a SIGINT or a
 * closed write end.
 */
#include "host/screen/poll_wait.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>

namespace votri {
namespace {

using namespace std::chrono_literals;

class PollWaitTest : public ::testing::Test {
 protected:
  PollWaitTest() {
    EXPECT_EQ(pipe(first_), 0);
    EXPECT_EQ(pipe(second_), 0);
  }
  ~PollWaitTest() override {
    for (int fd : {first_[0], first_[1], second_[0], second_[1]}) close(fd);
  }

  int first_[2];
  int second_[2];
  // Declared before wait_, which is constructed from it and must be destroyed first.
  SignalWatch signals_;
  PollWait wait_{signals_};
};

// The screen is shown before the sleep; only the sources that have something are run, and
// a source that is not watched is left alone.
TEST_F(PollWaitTest, ShowsTheScreenThenRunsTheReadySources) {
  int presented = 0;
  int firstRan = 0;
  int secondRan = 0;
  wait_.SetPresenter([&] { ++presented; });
  wait_.Watch(first_[0], [&](bool) { ++firstRan; });
  const int second = wait_.Watch(second_[0], [&](bool) { ++secondRan; });
  wait_.SetWatched(second, false);
  // Both pipes hold a byte, so a zero count for the second comes from its being unwatched, not
  // from lack of input.
  ASSERT_EQ(write(second_[1], "x", 1), 1);
  ASSERT_EQ(write(first_[1], "x", 1), 1);
  wait_.Wait();
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(firstRan, 1);
  EXPECT_EQ(secondRan, 0);
}

TEST_F(PollWaitTest, EndsAtTheDeadlineOrAtASignal) {
  const auto start = PollWait::Clock::now();
  wait_.Wait(start + 30ms);
  EXPECT_GE(PollWait::Clock::now() - start, 30ms);

  std::thread sender([] {
    std::this_thread::sleep_for(20ms);
    kill(getpid(), SIGINT);
  });
  wait_.Wait();
  sender.join();
  // The signal that ended the wait is still there for Take to count.
  EXPECT_EQ(signals_.Take().interrupts, 1);
}

TEST_F(PollWaitTest, TellsAHandlerThatTheOtherSideIsGone) {
  bool gone = false;
  wait_.Watch(first_[0], [&](bool hungUp) { gone = hungUp; });
  close(first_[1]);
  // Keeps the destructor from closing a descriptor number that may since have been reused.
  first_[1] = -1;
  wait_.Wait();
  EXPECT_TRUE(gone);
}

}  // namespace
}  // namespace votri
