// The real program in its stream console: how it ends (exit statuses, Ctrl+C, signals)
// and how the stream turns bytes into keys and the screen into text.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/words_file.h"

namespace votri {
namespace {

using testing::kMenuPrompt;
using testing::kStartUpText;
using testing::RunProgram;
using testing::RunResult;
using testing::SignalAfter;
using testing::TempDrive;

constexpr const char* kHello =
    "\n\nIt took  1 thought cycles to determine that\n\n"
    "I DONT KNOW A RESPONSE FOR HELLO\n"
    "Type a response or Just Press \"ENTER\" To Continue.? ";
constexpr const char* kRecallHello =
    "\n\nIt took  1 thought cycles to determine that\n\nTHERE.\nChange,Delete,or enter? ";
constexpr const char* kHitAnyKey = "\n\nHit any key to return to system\n";

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { UseWords({}); }
  // Every word the menu speaks, HELLO and THERE, and the words given as they are, all silent;
  // after the entries of first, which come before them and so are found first.
  void UseWords(std::initializer_list<std::string> more, const std::string& first = "") {
    std::string words = first + testing::SilentWords(
        {"I DONT KNOW A RESPONSE FOR", "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE",
         "IT IS GOOD TO KNOW SOME THINGS", "HELLO THERE"});
    for (const auto& word : more) words += "\"" + word + "\",\r\n";
    std::filesystem::remove_all(drive.root() / "compiler");
    testing::PrepareDrive(drive.root(), words);
  }
  RunResult Run(const std::string& input) {
    return RunProgram(testing::StreamOptions(drive.root()), input, {}, 20);
  }
  RunResult Run(const std::string& input, const SignalAfter& signal) {
    return RunProgram(testing::StreamOptions(drive.root()), input, signal, {}, 20);
  }
  TempDrive drive;
};

// How the output ends when the input ends, or a key ends the program, at each kind of wait.
struct EndCase {
  const char* name;
  std::string input;
  int status;
  std::string tail;
};

TEST_F(HostTest, EndOfInputOrABreakAtEveryKindOfWait) {
  const std::string menu = kMenuPrompt;
  const EndCase cases[] = {
      {"menu prompt", "", 0, std::string(kStartUpText) + kMenuPrompt},
      {"response prompt", "hello\n", 0, menu + "hello" + kHello},
      {"unfinished line at the menu", "hello", 0, menu + "hello" + kHello},
      {"unfinished line as the response", "hello\nthere", 0,
       std::string(kHello) + "there\n" + kMenuPrompt},
      {"change question", "hello\nthere\nhello\n", 0, menu + "hello" + kRecallHello},
      {"new response", "hello\nthere\nhello\nc\n", 0, "Change,Delete,or enter? c\nNew Response:? "},
      {"reclaim pause", "hello\nthere\nhello\nd\nhello\nthere\n", 0,
       "Continue.? there\nWe are reclaiming unused space!  Ain't it great!\n"
       "Press (almost) any key to continue...\n"},
      {"chat prompt", "stop\n", 0, "Stop? stop\nyour statement ? "},
      {"EXIT", "stop\nexit\n", 0, "and 1 words in the sentance\n"},
      {"OFF, input ends at its key", "stop\noff\n", 0,
       "\nSTOP in ChatLoop, reply rule 42" + std::string(kHitAnyKey)},
      {"OFF, a Ctrl+C as its key", "stop\noff\n\x03", 0,
       "\nSTOP in ChatLoop, reply rule 42" + std::string(kHitAnyKey)},
      {"Ctrl+C while typing", "hel\x03", 130, menu + "hel*Break*" + kHitAnyKey},
      {"Ctrl+C, then a key", "hel\x03kmore\n", 130, menu + "hel*Break*" + kHitAnyKey},
      {"Ctrl+C at the response prompt", "hello\n\x03", 130,
       std::string(kHello) + "*Break*" + kHitAnyKey},
      {"Ctrl+C at the chat prompt", "stop\nhi th\x03", 130,
       "your statement ? hi th*Break*" + std::string(kHitAnyKey)},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.input);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_TRUE(r.out.ends_with(c.tail)) << c.name << ":\n" << r.out;
    EXPECT_EQ(r.err, "") << c.name;
  }
}

// A run-time error at start-up stops the program; the key it waits for ends it with 1,
// whichever key it is and also when the input ends there. Nothing after that key is read.
TEST_F(HostTest, StartUpErrorsEndWithStatusOne) {
  const std::string beforeClear =
      "If you are running this program directly from WinZip, you must extract all\n"
      "the files to a directory first. (Duh!)\n\f\n";
  const struct {
    std::filesystem::path missing;
    std::string shown;
  } errors[] = {
      {"compiler", beforeClear + "Path not found" + kHitAnyKey},
      {"compiler/Words.dat", beforeClear + "\f\n\f\nFile not found" + kHitAnyKey},
  };
  for (const auto& error : errors) {
    for (const std::string input : {"", "k", "\x03", "hello\nthere\n"}) {
      UseWords({});
      std::filesystem::remove_all(drive.root() / error.missing);
      const RunResult r = Run(input);
      EXPECT_EQ(r.status, 1) << error.missing << " " << input;
      EXPECT_EQ(r.out, error.shown) << error.missing << " " << input;
    }
  }
}

// A signal while the program waits for a key. SIGTERM and SIGHUP end it at once, as the end
// of input does; SIGINT is a Ctrl+C key.
TEST_F(HostTest, SignalsWhileWaiting) {
  const struct {
    const char* name;
    std::string input;
    int signal;
    const char* after;  // the text the signal follows
    int status;
    std::string tail;
  } cases[] = {
      {"TERM at the menu prompt", "", SIGTERM, "Stop? ", 143, kMenuPrompt},
      {"HUP at the menu prompt", "", SIGHUP, "Stop? ", 129, kMenuPrompt},
      {"TERM at the response prompt", "hello\n", SIGTERM, "Continue.? ", 143, "Continue.? "},
      {"HUP at the reclaim pause", "hello\nthere\nhello\nd\nhello\nthere\n",
       SIGHUP, "continue...\n", 129, "continue...\n"},
      {"TERM at the chat prompt", "stop\n", SIGTERM, "your statement ? ", 143,
       "your statement ? "},
      {"INT at the menu prompt", "", SIGINT, "Stop? ", 130, "Stop? *Break*" + std::string(kHitAnyKey)},
      {"INT at the response prompt", "hello\n", SIGINT, "Continue.? ", 130,
       "Continue.? *Break*" + std::string(kHitAnyKey)},
      {"TERM at the key of a break", "\x03", SIGTERM, "return to system", 143,
       "*Break*\n\nHit any key to return to system"},
      {"INT as the key of OFF", "stop\noff\n", SIGINT, "return to system", 0,
       "reply rule 42" + std::string(kHitAnyKey)},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.input, {c.signal, c.after});
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_TRUE(r.out.ends_with(c.tail)) << c.name << ":\n" << r.out;
  }
}

TEST_F(HostTest, SignalsWhileAStartUpErrorWaitsForItsKey) {
  std::filesystem::remove_all(drive.root() / "compiler");
  EXPECT_EQ(Run("", {SIGTERM, "return to system"}).status, 143);
  EXPECT_EQ(Run("", {SIGHUP, "return to system"}).status, 129);
  EXPECT_EQ(Run("", {SIGINT, "return to system"}).status, 1);
}

std::uint32_t Field32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  return value;
}

// The samples of a wave file whose header has the plain 44-byte form.
std::string Samples(const std::string& wave) { return wave.substr(44, Field32(wave, 40)); }

// HELLO spelt with the sound code a twice: the capture holds a.wav's samples twice, under
// a header completed however the program ended.
TEST_F(HostTest, TheSoundCaptureIsCompletedHoweverTheProgramEnds) {
  UseWords({}, "\"HELLO\",\"aa\"\r\n");
  const std::string a = Samples(testing::FileBytes(drive.root() / "compiler" / "a.wav"));
  ASSERT_FALSE(a.empty());
  const std::filesystem::path capture = drive.root() / "capture.wav";
  std::vector<std::string> options = testing::StreamOptions(drive.root());
  options.insert(options.end(), {"--audio-out", capture.string()});
  const struct {
    const char* name;
    std::string input;
    std::optional<SignalAfter> signal;
    int status;
  } cases[] = {
      {"end of input", "hello\n", std::nullopt, 0},
      {"Ctrl+C", "hello\n\x03", std::nullopt, 130},
      {"SIGTERM", "hello\n", SignalAfter{SIGTERM, "Continue.? "}, 143},
      {"OFF", "hello\n\nstop\noff\n", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const RunResult r = c.signal ? RunProgram(options, c.input, *c.signal, {}, 20)
                                 : RunProgram(options, c.input, {}, 20);
    EXPECT_EQ(r.status, c.status) << c.name;
    const std::string wave = testing::FileBytes(capture);
    ASSERT_GE(wave.size(), 44u) << c.name;
    EXPECT_EQ(Field32(wave, 4), wave.size() - 8) << c.name;
    EXPECT_EQ(Field32(wave, 40), wave.size() - 44) << c.name;
    EXPECT_EQ(wave.substr(44), a + a) << c.name;
  }
}

// A host that cannot be set up says why in one line and ends with 1, before any output.
TEST_F(HostTest, HostSetUpFailuresAreOneLine) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string error;
  } cases[] = {
      {{"--console", "stream"}, {"HOME", "XDG_DATA_HOME"},
       "votri: cannot find drive C: HOME is not set; use --drive-c DIR\n"},
      {{"--drive-c", drive.root().string(), "--console", "terminal", "--audio", "none"}, {},
       "votri: the terminal console needs a terminal on stdin and stdout\n"},
      {{"--drive-c", drive.root().string(), "--audio", "none", "--audio-out", "/nonexistent/c.wav"},
       {},
       "votri: cannot create /nonexistent/c.wav: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunProgram(c.args, "hello\n", c.env, 20);
    EXPECT_EQ(r.status, 1) << c.error;
    EXPECT_EQ(r.out, "") << c.error;
    EXPECT_EQ(r.err, c.error);
  }
}

// The program with its standard streams as the shell command leaves them: a closed one is
// /dev/null, so a closed stdin is the end of input; an output that fails ends it with
// status 1 and one line.
TEST_F(HostTest, ClosedAndFailingStandardStreams) {
  const struct {
    const char* redirection;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {"<&-", 0, std::string(kStartUpText) + kMenuPrompt, ""},
      {">&-", 0, "", ""},
      {"2>&-", 0, std::string(kStartUpText) + kMenuPrompt + "hello" + kHello, ""},
      {">/dev/full", 1, "", "votri: cannot write to standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"-c", std::string("exec \"$0\" \"$@\" ") + c.redirection,
                                  testing::ProgramUnderTest().string()};
    for (const std::string& option : testing::StreamOptions(drive.root())) args.push_back(option);
    const RunResult r = RunProgram(args, "hello\n", {}, 20, -1, "/bin/sh");
    EXPECT_EQ(r.status, c.status) << c.redirection;
    EXPECT_EQ(r.out, c.out) << c.redirection;
    EXPECT_EQ(r.err, c.err) << c.redirection;
  }
}

// CR LF and CR alone end a line, Tab enters blanks, 0x08 and 0x7F remove the character
// before the cursor; the echo is the line as it stood when Enter was pressed.
TEST_F(HostTest, LineEndsAndEditingBytes) {
  const RunResult r = Run(
      "helxo\x08\x08lo\r\n"
      "there\r"
      "\thello\x7f\x7f\x7f\x7f\x7fhello\r\n"
      "\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kStartUpText) + kMenuPrompt + "hello" + kHello + "there\n" +
                       kMenuPrompt + "        hello" + kRecallHello + "\n" + kMenuPrompt);
}

// The text as the stream shows it: a line end before the character that passes column 80.
std::string Wrapped(const std::string& text, int column) {
  std::string shown;
  for (char c : text) {
    if (column == 80) {
      shown += '\n';
      column = 0;
    }
    shown += c;
    ++column;
  }
  return shown;
}

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Keys past the 255th character are refused while they are typed, so a Backspace after them
// still removes the 255th.
TEST_F(HostTest, ALongLineKeepsItsFirst255Characters) {
  UseWords({"ABC", "ABQ"});
  const RunResult r = Run(Repeat("abc ", 70) + "\x08q\n");
  const std::string kept = Repeat("abc ", 63) + "abq";
  ASSERT_EQ(kept.size(), 255u);
  const std::string prompt = std::string(kMenuPrompt).substr(1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kStartUpText) + "\n" + Wrapped(prompt + kept, 0) +
                       "\n\nIt took  1 thought cycles to determine that\n\n"
                       "I DONT KNOW A RESPONSE FOR \n" +
                       Wrapped(Repeat("ABC ", 63) + "ABQ", 0) +
                       "\nType a response or Just Press \"ENTER\" To Continue.? ");
}

// Control bytes other than the editing ones, and bytes above 127, are typed, echoed, stored
// and shown as they are; only a-z are upper-cased.
TEST_F(HostTest, ControlAndHighBytesPassThroughUnchanged) {
  const std::string statement = "x\x01\x02\x04\x0b\x0c\x0e\x1a\x1b\x1f\x80\xe9\xff";
  const std::string upper = "X" + statement.substr(1);
  const std::string response = "\x1b[1m\x9a\xa0z";
  UseWords({upper, "\x1B[1M\x9A\xA0Z"});
  const RunResult r = Run(statement + "\n" + response + "\n" + statement + "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string(kStartUpText) + kMenuPrompt + statement +
                       "\n\nIt took  1 thought cycles to determine that\n\n"
                       "I DONT KNOW A RESPONSE FOR " + upper + "\n"
                       "Type a response or Just Press \"ENTER\" To Continue.? " + response +
                       "\n" + kMenuPrompt + statement +
                       "\n\nIt took  1 thought cycles to determine that\n\n"
                       "\x1B[1M\x9A\xA0Z.\nChange,Delete,or enter? ");
}

// The chat turn clears the screen while its last line is unfinished: the line is ended
// first, then each clear is a line holding one form feed.
TEST_F(HostTest, AScreenClearEndsTheUnfinishedLine) {
  const RunResult r = Run("stop\nhello there\n");
  EXPECT_EQ(r.status, 0);
  const std::string expected =
      "Stop? stop\nyour statement ? hello there\n\f\n\f\nhello there\n\nbecomes :-\n\n"
      "hello\nthere\n";
  EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("So the spaces have to be added :-\n\nhello there \n\f\n\f\n"
                       "Their were 1 spaces\nand 2 words in the sentance\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace votri
