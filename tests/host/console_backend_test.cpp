// The keyboard every console shares, over a console and a host's wait made here: the wait
// hands over what the test scripted, as a host without poll(2) would.
#include "host/screen/console_backend.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "runtime/program_exit.h"

namespace votri {
namespace {

using namespace std::chrono_literals;

struct NothingMoreComes {};

// Each wait delivers the next thing scripted; a wait with nothing left to come stops the test.
class ScriptedWait : public HostWait {
 public:
  void Wait(std::optional<Clock::time_point> /*deadline*/) override {
    ++waits;
    if (arrivals.empty()) throw NothingMoreComes{};
    auto arrival = std::move(arrivals.front());
    arrivals.pop_front();
    arrival();
  }
  HostSignals TakeSignals() override {
    if (ending) throw ProgramExit{128 + *ending};
    return std::exchange(signals, HostSignals{});
  }

  std::deque<std::function<void()>> arrivals;
  HostSignals signals;
  std::optional<int> ending;
  int waits = 0;
};

class FakeConsole : public ConsoleBackend {
 public:
  using ConsoleBackend::ConsoleBackend;
  using ConsoleBackend::EndInput;
  using ConsoleBackend::EndProgram;
  using ConsoleBackend::UserLeft;

  void Restore() override {}
  void Notify(const std::string& /*text*/) override {}
  void Present() override { ++presented; }

  std::deque<std::string> typed;  // arrived, not yet gathered
  int presented = 0;
  int resized = 0;

 protected:
  void GatherKeys() override {
    for (; !typed.empty(); typed.pop_front()) QueueKey(typed.front());
  }
  void OnResize() override { ++resized; }
};

class ConsoleBackendTest : public ::testing::Test {
 protected:
  ScriptedWait wait_;
  FakeConsole console_{wait_};
  const std::string ctrlC_ = std::string(1, kCtrlC);
};

TEST_F(ConsoleBackendTest, KeysComeInOrderAndAReadSleepsOnlyWhenNoneHasArrived) {
  console_.typed = {"a", "b"};
  wait_.arrivals.push_back([this] { console_.typed.push_back("c"); });
  EXPECT_EQ(console_.WaitKey(), "a");
  EXPECT_EQ(console_.PollKey(), "b");
  EXPECT_EQ(wait_.waits, 0);
  EXPECT_EQ(console_.WaitKey(), "c");
  EXPECT_EQ(wait_.waits, 1);
  EXPECT_EQ(console_.presented, 3);  // the screen is shown before every read
}

TEST_F(ConsoleBackendTest, PollKeyLooksOnceWithoutWaiting) {
  wait_.arrivals.push_back([] {});
  EXPECT_EQ(console_.PollKey(), "");
  EXPECT_EQ(wait_.waits, 1);  // a look at the input, which brought nothing
}

TEST_F(ConsoleBackendTest, KeyWaitingLeavesTheKeyAndGivesUpAtTheDeadline) {
  EXPECT_EQ(console_.KeyWaiting(0ms), std::nullopt);
  EXPECT_EQ(wait_.waits, 0);
  wait_.arrivals.push_back([this] { console_.typed.push_back("x"); });
  EXPECT_EQ(console_.KeyWaiting(1h), "x");
  EXPECT_EQ(console_.KeyWaiting(1h), "x");
  EXPECT_EQ(console_.WaitKey(), "x");
}

// A SIGINT is a Ctrl+C queued behind the keys gathered so far, and resizes are passed on.
TEST_F(ConsoleBackendTest, SignalsBecomeKeysBehindThoseQueued) {
  console_.typed = {"a"};
  EXPECT_EQ(console_.KeyWaiting(0ms), "a");
  wait_.signals = {2, true};
  console_.typed = {"b"};
  EXPECT_EQ(console_.WaitKey(), "a");
  EXPECT_EQ(console_.WaitKey(), ctrlC_);
  EXPECT_EQ(console_.WaitKey(), ctrlC_);
  EXPECT_EQ(console_.WaitKey(), "b");
  EXPECT_EQ(console_.resized, 1);
}

// During a sound a Ctrl+C anywhere in the queue breaks once and stops the sound; the
// other keys stay in their order, and none is gathered meanwhile.
TEST_F(ConsoleBackendTest, ACtrlCInTheQueueBreaksASound) {
  int stops = 0;
  console_.SetSoundStop([&stops] { ++stops; });
  console_.typed = {"a", ctrlC_, "b"};
  EXPECT_EQ(console_.KeyWaiting(0ms), "a");
  console_.typed = {ctrlC_};
  EXPECT_TRUE(console_.BreakRequested());
  EXPECT_FALSE(console_.BreakRequested());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(console_.WaitKey(), "a");
  EXPECT_EQ(console_.WaitKey(), "b");
  EXPECT_EQ(console_.WaitKey(), ctrlC_);
}

TEST_F(ConsoleBackendTest, DiscardDropsWhatHasArrived) {
  console_.typed = {"a"};
  EXPECT_EQ(console_.KeyWaiting(0ms), "a");
  console_.typed = {"b"};
  console_.DiscardTypeAhead();
  wait_.arrivals.push_back([] {});
  EXPECT_EQ(console_.PollKey(), "");
}

// The three ways a console's input ends, at a key read with a key still queued and during a
// sound: the end of input and a user who left give the queued keys first, but only the
// user who left breaks off a sound; an ending program ends at once.
TEST_F(ConsoleBackendTest, TheWaysTheInputEnds) {
  enum class Ending { kInput, kUserLeft, kProgram };
  struct Case {
    const char* name;
    Ending ending;
    bool keyStillComes;
    bool soundBreaksOff;
  };
  const Case cases[] = {
      {"end of input", Ending::kInput, true, false},
      {"user left", Ending::kUserLeft, true, true},
      {"program told to end", Ending::kProgram, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedWait wait;
    FakeConsole console(wait);
    console.typed = {"k"};
    switch (c.ending) {
      case Ending::kInput: console.EndInput(); break;
      case Ending::kUserLeft: console.UserLeft(); break;
      case Ending::kProgram: console.EndProgram(kExitFatal); break;
    }
    if (c.soundBreaksOff) {
      try {
        console.BreakRequested();
        ADD_FAILURE() << "the sound went on";
      } catch (const Interruption&) {
      }
    } else {
      EXPECT_FALSE(console.BreakRequested());
    }
    if (c.keyStillComes) {
      EXPECT_EQ(console.WaitKey(), "k");
      EXPECT_THROW(console.WaitKey(), InputEnded);
      EXPECT_THROW(console.KeyWaiting(1h), InputEnded);
      EXPECT_THROW(console.PollKey(), InputEnded);
    } else {
      EXPECT_THROW(console.WaitKey(), ProgramExit);
    }
    EXPECT_EQ(wait.waits, 0);  // no end waits for anything
  }
}

// A SIGTERM that came with the end of input is still a SIGTERM.
TEST_F(ConsoleBackendTest, TerminationComesBeforeTheEndOfInput) {
  console_.EndInput();
  wait_.ending = 15;
  try {
    console_.WaitKey();
    ADD_FAILURE() << "a key was read";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 128 + 15);
  }
}

}  // namespace
}  // namespace votri
