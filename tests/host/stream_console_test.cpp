#include "host/screen/stream_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>
#include <vector>

#include "runtime/console.h"
#include "runtime/program_exit.h"

namespace votri {
namespace {

using namespace std::chrono_literals;

// A stream console between two pipes: the test types into one and reads the other.
class StreamConsoleTest : public ::testing::Test {
 protected:
  StreamConsoleTest() {
    EXPECT_EQ(pipe(input_), 0);
    EXPECT_EQ(pipe2(output_, O_NONBLOCK), 0);
    stream_ = std::make_unique<StreamConsole>(input_[0], output_[1], wait_);
    stream_->Attach(screen_);
    console_ = std::make_unique<Console>(screen_, *stream_);
  }
  ~StreamConsoleTest() override {
    for (int fd : {input_[0], input_[1], output_[0], output_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(input_[1], bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
  }
  void EndInput() {
    close(input_[1]);
    input_[1] = -1;
  }
  // What has been written to the output so far.
  std::string Written() {
    char buffer[4096];
    long n;
    while ((n = read(output_[0], buffer, sizeof buffer)) > 0) written_.append(buffer, n);
    return written_;
  }
  std::string Shown() {
    stream_->Present();
    return Written();
  }
  // Every key the input gives, up to its end.
  std::vector<std::string> KeysUntilEnd() {
    std::vector<std::string> keys;
    try {
      for (;;) keys.push_back(stream_->WaitKey());
    } catch (const InputEnded&) {
    }
    return keys;
  }

  int input_[2] = {-1, -1};
  int output_[2] = {-1, -1};
  std::string written_;
  SignalWatch signals_;
  PollWait wait_{signals_};
  Screen screen_;
  std::unique_ptr<StreamConsole> stream_;
  std::unique_ptr<Console> console_;
};

TEST_F(StreamConsoleTest, PlacedTextHasALineEndAtEveryNewRow) {
  console_->PrintText("It took ");
  console_->PrintNumber(3);
  console_->PrintLine("cycles");
  console_->PrintLine("");
  console_->PrintText(std::string(100, 'c'));  // wraps at column 80
  EXPECT_EQ(Shown(), "It took  3 cycles\n\n" + std::string(80, 'c') + "\n" + std::string(20, 'c'));
}

TEST_F(StreamConsoleTest, FullRowFollowedByANewLineGivesOneLineEnd) {
  console_->PrintLine(std::string(80, 'a'));
  console_->PrintLine("b");
  EXPECT_EQ(Shown(), std::string(80, 'a') + "\nb\n");
}

TEST_F(StreamConsoleTest, ClearWritesAFormFeedLineEndingAnUnfinishedLine) {
  console_->ClearScreen();
  console_->PrintText("ab");
  console_->ClearScreen();
  console_->PrintLine("cd");
  console_->ClearScreen();
  console_->PrintText(std::string(80, 'e'));
  console_->ClearScreen();
  EXPECT_EQ(Shown(), "\f\nab\n\f\ncd\n\f\n" + std::string(80, 'e') + "\n\f\n");
}

TEST_F(StreamConsoleTest, TypedLineIsWrittenOnceAsItStandsAfterEditing) {
  Type("Bx\x7Fob\n");
  EXPECT_EQ(console_->AskLine("Name"), "Bob");
  EXPECT_EQ(Shown(), "Name? Bob\n");
}

TEST_F(StreamConsoleTest, TypedLineWrapsAtColumnEighty) {
  const std::string prompt(70, 'p');  // the line starts at column 72
  Type(std::string(20, 'x') + "\n" + std::string(8, 'y') + "\n");
  console_->AskLine(prompt);
  console_->AskLine(prompt);  // exactly fills the row: one line end only
  EXPECT_EQ(Shown(), prompt + "? " + std::string(8, 'x') + "\n" + std::string(12, 'x') + "\n" +
                         prompt + "? " + std::string(8, 'y') + "\n");
}

TEST_F(StreamConsoleTest, CtrlCWhileTypingBreaksAfterTheTypedText) {
  Type("ab\x03");
  EndInput();
  try {
    console_->AskLine("Q");
    FAIL() << "the line was accepted";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, kExitBreak);
  }
  stream_->Restore();  // main's way out flushes the last line end
  EXPECT_EQ(Written(), "Q? ab*Break*\n\nHit any key to return to system\n");
}

TEST_F(StreamConsoleTest, BytesBecomeKeys) {
  struct Case {
    std::string input;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"a\n", {"a", "\r"}},
      {"a\r\nb\r\n", {"a", "\r", "b", "\r"}},
      {"\r\r\n", {"\r", "\r"}},
      {"\x7F\b\t\x1B\x03", {"\b", "\b", "\t", "\x1B", "\x03"}},
      {"\xC9\x01", {"\xC9", "\x01"}},
      {"abc", {"a", "b", "c"}},  // keys taken alone: no Enter follows the last
      {"", {}},
  };
  for (const auto& c : cases) {
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(write(in[1], c.input.data(), c.input.size()), static_cast<long>(c.input.size()));
    close(in[1]);
    PollWait wait(signals_);
    StreamConsole stream(in[0], output_[1], wait);
    std::vector<std::string> keys;
    try {
      for (;;) keys.push_back(stream.WaitKey());
    } catch (const InputEnded&) {
    }
    EXPECT_EQ(keys, c.keys) << "input: " << ::testing::PrintToString(c.input);
    EXPECT_THROW(stream.PollKey(), InputEnded);  // and it stays ended
    close(in[0]);
  }
}

TEST_F(StreamConsoleTest, LineFeedSplitFromItsReturnIsStillDropped) {
  Type("a\r");
  EXPECT_EQ(stream_->WaitKey(), "a");
  EXPECT_EQ(stream_->WaitKey(), "\r");
  Type("\nb");
  EndInput();
  EXPECT_EQ(KeysUntilEnd(), (std::vector<std::string>{"b"}));
}

TEST_F(StreamConsoleTest, PollKeyNeverWaitsAndFlushesFirst) {
  console_->PrintText("Prompt");
  EXPECT_EQ(stream_->PollKey(), "");
  EXPECT_EQ(Written(), "Prompt");
  Type("k");
  EXPECT_EQ(stream_->PollKey(), "k");
  EXPECT_EQ(stream_->PollKey(), "");
}

TEST_F(StreamConsoleTest, KeyWaitingLeavesTheByteUnread) {
  EXPECT_FALSE(stream_->KeyWaiting(20ms));
  Type("x");
  EXPECT_TRUE(stream_->KeyWaiting(1h));  // returns at once
  EXPECT_TRUE(stream_->KeyWaiting(1h));
  EXPECT_EQ(stream_->PollKey(), "x");
}

TEST_F(StreamConsoleTest, KeyWaitingAtTheEndOfInput) {
  Type("x");
  EndInput();
  EXPECT_EQ(stream_->WaitKey(), "x");
  EXPECT_THROW(stream_->KeyWaiting(1h), InputEnded);
}

// The end of input ends a line that a line read has begun, and only such a line: the last
// byte taken by a poll is that key alone.
TEST_F(StreamConsoleTest, UnfinishedLastLineOfALineReadIsEnded) {
  Type("k\nab");
  EndInput();
  EXPECT_EQ(console_->PollKey(), "k");
  EXPECT_EQ(console_->WaitKey(), "\r");
  EXPECT_EQ(console_->AskLine("Q"), "ab");
  EXPECT_THROW(console_->AskLine("Q"), InputEnded);
  EXPECT_EQ(Shown(), "Q? ab\nQ? ");
}

TEST_F(StreamConsoleTest, LastByteTakenByAPollIsThatKeyAlone) {
  Type("ab\nk");
  EndInput();
  EXPECT_EQ(console_->AskLine("Q"), "ab");
  EXPECT_EQ(console_->PollKey(), "k");
  EXPECT_THROW(console_->AskLine("Q"), InputEnded);  // no empty line follows the key
  EXPECT_EQ(Shown(), "Q? ab\nQ? ");
}

TEST_F(StreamConsoleTest, InterruptIsACtrlCKeyBeforeTheTypedBytes) {
  Type("a");
  std::raise(SIGINT);
  EXPECT_EQ(stream_->WaitKey(), "\x03");
  EXPECT_EQ(stream_->WaitKey(), "a");
}

// During a sound the bytes wait their turn: only a SIGINT breaks, once, and stops the sound.
TEST_F(StreamConsoleTest, DuringASoundOnlyASigintBreaks) {
  int stops = 0;
  stream_->SetSoundStop([&stops] { ++stops; });
  Type("\x03");
  EXPECT_FALSE(stream_->BreakRequested());
  std::raise(SIGINT);
  EXPECT_TRUE(stream_->BreakRequested());
  EXPECT_FALSE(stream_->BreakRequested());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(stream_->KeyWaiting(1h), "\x03");
  EXPECT_EQ(stream_->WaitKey(), "\x03");
}

class StreamConsoleSignalTest : public StreamConsoleTest,
                                public ::testing::WithParamInterface<int> {};

TEST_P(StreamConsoleSignalTest, TerminationEndsABlockedWait) {
  const int signal = GetParam();
  std::thread sender([signal] {
    std::this_thread::sleep_for(20ms);
    kill(getpid(), signal);
  });
  try {
    stream_->WaitKey();
    ADD_FAILURE() << "the wait returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 128 + signal);
  }
  sender.join();
  Type("a");
  EXPECT_THROW(stream_->PollKey(), ProgramExit);  // every later read ends too
}

INSTANTIATE_TEST_SUITE_P(TermAndHup, StreamConsoleSignalTest, ::testing::Values(SIGTERM, SIGHUP));

// An output that nobody reads, a blocking pipe, holds the program in its write until a
// signal: SIGTERM and SIGHUP end it as at a key read, SIGINT breaks it.
TEST(StreamConsoleBlockedOutput, ASignalEndsAWaitForTheOutput) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    int input[2];
    int output[2];
    ASSERT_EQ(pipe(input), 0);
    ASSERT_EQ(pipe(output), 0);
    SignalWatch signals;
    PollWait wait(signals);
    Screen screen;
    StreamConsole stream(input[0], output[1], wait);
    stream.Attach(screen);
    Console console(screen, stream);
    std::thread sender([signal] {
      std::this_thread::sleep_for(50ms);
      kill(getpid(), signal);
    });
    try {
      for (int i = 0; i < 2000; ++i) console.PrintLine(std::string(79, 'x'));  // past a pipe's worth
      stream.Present();
      ADD_FAILURE() << "the output was taken";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, signal == SIGINT ? kExitBreak : 128 + signal);
    }
    sender.join();
    for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
  }
}

// A failed write ends the program at the next key read with status 1, said once on
// stderr; so does one when the console is given back.
TEST_F(StreamConsoleTest, AFailedOutputEndsTheProgramWithStatusOne) {
  close(output_[0]);
  output_[0] = -1;
  Type("abc\n");
  console_->PrintLine("nobody reads this");
  ::testing::internal::CaptureStderr();
  try {
    stream_->WaitKey();
    ADD_FAILURE() << "a key was read";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, kExitFatal);
  }
  console_->PrintLine("nor this");
  EXPECT_THROW(stream_->Restore(), ProgramExit);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "votri: cannot write to standard output: Broken pipe\n");
}

// Captions on stderr: a line a phrase, each word as it comes; a notice in between ends the
// line, and the phrase then stands whole on a line of its own.
TEST_F(StreamConsoleTest, CaptionsAreLinesOnStderrApartFromNotices) {
  console_->PrintText("placed");
  ::testing::internal::CaptureStderr();
  stream_->ShowCaption("");  // no caption yet, or one taken away: nothing to write
  stream_->ShowCaption("I");
  stream_->ShowCaption("I AM");
  stream_->Notify("the audio device stopped playing; going on without sound");
  stream_->ShowCaption("I AM VOTRI");
  stream_->CaptionEnded();
  stream_->CaptionEnded();
  stream_->ShowCaption("HI");
  stream_->Restore();  // ends the line begun
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "I AM\nvotri: the audio device stopped playing; going on without sound\n"
            "I AM VOTRI\nHI\n");
  EXPECT_EQ(Written(), "placed");
}

}  // namespace
}  // namespace votri
