/*
 * Checks what becomes of a DOS error thrown inside a step of the error trap. With the trap not
 * armed, the program ends with a message. With it armed, the handler either reports a file error
 * and lets the flow go on, or reports another error, says goodbye and throws AbandonToChat. An
 * error raised while the handler is at work ends the program as well. The keys that a pause will
 * take must be queued before the failing step runs.
 */
#include "runtime/error_trap.h"

#include "app/error_handler.h"
#include "table/table_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "runtime/program_exit.h"
#include "support/console_fixture.h"
#include "support/memory_dos.h"
#include "support/recording_speaker.h"

namespace votri::testing {
namespace {

constexpr const char* kPath = "c:\\compiler\\talk.dat";

// A voice that can fail on one phrase, as speech that reads a file might.
class FailingSpeaker : public RecordingSpeaker {
 public:
  std::string failOn;
  std::function<void()> failure;
  void Speak(std::string_view phrase) override {
    // The phrase is recorded before the failure is raised, so a failed phrase still shows up in
    // phrases.
    RecordingSpeaker::Speak(phrase);
    if (phrase == failOn) failure();
  }
};

// A complete set of console, DOS, speaker, handler and trap. It is separate from the test class so
// that a loop can build a new one for each error number.
struct TrapRig : ConsoleFixture {
  std::function<void()> Fails(int number) {
    return [number] { throw DosError(number); };
  }
  // Runs the step and returns the exit status of the program's end.
  int ExitStatus(const std::function<void()>& step) {
    try {
      // "SAVE" is the name that the fatal message gives as the place of the error.
      trap.Step(step, "SAVE");
    } catch (const ProgramExit& exit) {
      return exit.status;
    }
    ADD_FAILURE() << "the program did not end";
    // No exit happened; -1 is returned just to satisfy the signature, as the failure is already
    // recorded.
    return -1;
  }

  MemoryDos dos;
  FailingSpeaker speaker;
  const std::string tableFile = kPath;
  // Members are built in this order, so the console, DOS, speaker and file name exist before the
  // handler, and the handler before the trap.
  ProgramErrorHandler handler{console, dos, speaker, tableFile};
  ErrorTrap trap{console, handler};
};

struct ErrorTrapTest : ::testing::Test, TrapRig {};

TEST_F(ErrorTrapTest, StepWithoutErrorJustRuns) {
  bool ran = false;
  trap.Step([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_EQ(recorder.text, "");
}

TEST_F(ErrorTrapTest, NotArmedEndsTheProgramWithTheMessage) {
  keys.Type("k");
  EXPECT_EQ(ExitStatus(Fails(76)), kExitFatal);
  EXPECT_EQ(recorder.text, "Path not found in SAVE\n\nHit any key to return to system\n");
  // Silence shows that the handler was not entered: it would have spoken.
  EXPECT_TRUE(speaker.phrases.empty());
}

TEST_F(ErrorTrapTest, ArmedFileErrorIsReportedAndTheFlowContinues) {
  for (int number : {53, 76, 68, 52, 64, 75}) {
    // This local rig hides the fixture's own members, so text, keys and phrases start empty for
    // each number.
    TrapRig f;
    f.trap.Arm();
    f.keys.Type("k");
    bool nextStepRan = false;
    EXPECT_EQ(f.trap.Step(f.Fails(number)), StepResult::kErrorHandled);
    EXPECT_EQ(f.trap.Step([&] { nextStepRan = true; }), StepResult::kDone);
    EXPECT_TRUE(nextStepRan);
    // Handling an error leaves the trap armed, so a later step is covered without another Arm().
    EXPECT_TRUE(f.trap.armed());
    EXPECT_TRUE(f.keys.empty());
    EXPECT_EQ(f.recorder.text,
              "ErrorHandler Says....\n"
              "A file you wanted to process, c:\\compiler\\talk.dat\n"
              "Could not be found/created.\n"
              "Press (almost) any key to continue...\n")
        << number;
    EXPECT_EQ(f.speaker.phrases, std::vector<std::string>{"FILE ERROR"});
  }
}

TEST_F(ErrorTrapTest, ArmedOtherErrorIsReportedAndAbandoned) {
  struct Case {
    int number;
    std::string report;
    std::string spoken;
  };
  for (const Case& c : {Case{61, "Sorry, the disk is full.", "SORRY DISK IS FULL"},
                        Case{62, "You had an Error # 62 ", "THERE WAS AN ERROR"},
                        Case{55, "You had an Error # 55 ", "THERE WAS AN ERROR"},
                        Case{70, "You had an Error # 70 ", "THERE WAS AN ERROR"}}) {
    TrapRig f;
    f.trap.Arm();
    // Two keys are queued so that taking a second one would be noticed.
    f.keys.Type("kx");
    EXPECT_THROW(f.trap.Step(f.Fails(c.number)), AbandonToChat);
    EXPECT_EQ(f.keys.taken(), 1);  // one key, and no pause line
    EXPECT_EQ(f.recorder.text,
              "ErrorHandler Says....\n" + c.report + "\nPress any key to quit....\n");
    EXPECT_EQ(f.speaker.phrases, (std::vector<std::string>{c.spoken, "GOOD BYE"}));
    EXPECT_TRUE(f.trap.armed());  // an abandoned command never disarms
  }
}

TEST_F(ErrorTrapTest, AbandonReleasesTheTableFileChannel) {
  dos.SetFile(kPath, "old contents");
  trap.Arm();
  // One key for each of the two abandoned steps below.
  keys.Type("kk");
  dos.Open(kTableChannel, kPath, FileMode::kOutput);
  dos.Write(kTableChannel, "partial");
  EXPECT_THROW(trap.Step(Fails(61)), AbandonToChat);
  EXPECT_FALSE(dos.IsOpen(kTableChannel));
  // The unfinished output must not replace the earlier contents of the file.
  EXPECT_EQ(dos.File(kPath), "old contents");

  dos.Open(kTableChannel, kPath, FileMode::kInput);
  EXPECT_THROW(trap.Step(Fails(62)), AbandonToChat);
  EXPECT_FALSE(dos.IsOpen(kTableChannel));
}

TEST_F(ErrorTrapTest, ErrorInsideTheHandlerEndsTheProgram) {
  trap.Arm();
  keys.Type("k");
  speaker.failOn = "FILE ERROR";
  // The handler speaks between its second and third report lines, so "Could not be found/created."
  // is missing from the text below, and the fatal message names ErrorHandler instead of SAVE.
  speaker.failure = [] { throw DosError(57); };
  EXPECT_EQ(ExitStatus(Fails(53)), kExitFatal);
  EXPECT_EQ(recorder.text,
            "ErrorHandler Says....\n"
            "A file you wanted to process, c:\\compiler\\talk.dat\n"
            "Device I/O error in ErrorHandler\n\nHit any key to return to system\n");
}

TEST_F(ErrorTrapTest, ErrorInAStepRunByTheHandlerIsNotHandledAgain) {
  trap.Arm();
  keys.Type("k");
  speaker.failOn = "THERE WAS AN ERROR";
  // Speech that guards its own file work with a step of the trap.
  speaker.failure = [this] { trap.Step(Fails(53)); };
  EXPECT_EQ(ExitStatus(Fails(62)), kExitFatal);
  EXPECT_TRUE(recorder.text.ends_with(
      "File not found in ErrorHandler\n\nHit any key to return to system\n"));
  EXPECT_EQ(recorder.text.find("A file you wanted"), std::string::npos);
}

TEST_F(ErrorTrapTest, OtherExceptionsPassThrough) {
  trap.Arm();
  // Step() handles DOS errors; InputEnded must reach the caller unchanged, with nothing printed.
  EXPECT_THROW(trap.Step([] { throw InputEnded{}; }), InputEnded);
  EXPECT_EQ(recorder.text, "");
}

}  // namespace
}  // namespace votri::testing
