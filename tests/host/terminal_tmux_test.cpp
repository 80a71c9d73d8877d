// The program on a real terminal: runs it inside a detached tmux session, types with
// send-keys and reads the screen with capture-pane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/words_file.h"

namespace votri {
namespace {

using namespace std::chrono_literals;

// capture-pane leaves out the blank at the end of a row
constexpr std::string_view kMenuPrompt = "Name/Help/Dump/Sort/Load/Save/Analyse/Stop?";

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
  }
  return out;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// One tmux server of the test's own, with one session running the program.
class TmuxSession {
 public:
  // The program with the NAME=VALUE entries added to its environment; without sound
  // unless it is to look for the audio device.
  TmuxSession(int width, int height, const std::string& environment = "",
              bool lookForAudio = false, const std::string& console = "terminal")
      : socket_("votri-test-" + std::to_string(getpid())) {
    testing::PrepareDrive(drive_.root(), testing::SilentWords({}));
    const std::string audio = lookForAudio ? "" : " --audio none";
    const std::string program = "env " + environment + " " VOTRI_BINARY " --console " + console +
                                audio + " --drive-c " + drive_.root().string() +
                                "; echo RC=$?; sleep 60";
    Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) +
         " " + Quoted(program));
  }
  ~TmuxSession() { Tmux("kill-server"); }

  std::string Tmux(const std::string& arguments) const {
    return Shell("tmux -u -f /dev/null -L " + socket_ + " " + arguments);
  }
  std::string Screen() const { return Tmux("capture-pane -p"); }
  // One row of the screen, empty past its last.
  std::string Row(int row) const {
    std::istringstream rows(Screen());
    std::string line;
    for (int r = 0; r <= row; ++r) {
      if (!std::getline(rows, line)) return {};
    }
    return line;
  }
  void Keys(const std::string& keys) const { Tmux("send-keys " + keys); }
  // True once the screen shows the text, within a few seconds.
  bool WaitFor(std::string_view text) const {
    for (auto end = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
      if (Screen().find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::string ProgramPid() const {
    std::string pid = Shell("pgrep -P " + Tmux("list-panes -F '#{pane_pid}'"));
    return pid.substr(0, pid.find('\n'));
  }

 private:
  testing::TempDrive drive_;
  std::string socket_;
};

class TerminalConsoleTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    if (Shell(VOTRI_BINARY " --version").empty()) GTEST_SKIP() << "the program does not run yet";
  }
};

TEST_F(TerminalConsoleTmux, LineEditingAndCtrlCBreak) {
  TmuxSession tmux(100, 35);
  ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
  tmux.Keys("abc Left Left X End Z");
  EXPECT_TRUE(tmux.WaitFor(std::string(kMenuPrompt) + " aXbcZ")) << tmux.Screen();
  tmux.Keys("C-c");
  EXPECT_TRUE(tmux.WaitFor("aXbcZ*Break*")) << tmux.Screen();
  EXPECT_TRUE(tmux.WaitFor("Hit any key to return to system")) << tmux.Screen();
  tmux.Keys("F1");
  EXPECT_TRUE(tmux.WaitFor("RC=130")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find(kMenuPrompt), std::string::npos) << "the terminal was not restored";
}

// A terminal that cannot place the cursor would run every row together: left to choose, the
// program takes the stream console there, one row a line; asked for the terminal console,
// it says why not in one line.
TEST_F(TerminalConsoleTmux, ATerminalThatCannotPlaceTheCursorGetsTheStream) {
  {
    TmuxSession tmux(100, 35, "TERM=dumb", false, "auto");
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    EXPECT_EQ(tmux.Row(0), "If you are running this program directly from WinZip, you must extract all");
    EXPECT_EQ(tmux.Row(1), "the files to a directory first. (Duh!)");
    tmux.Keys("C-d");  // the end of input
    EXPECT_TRUE(tmux.WaitFor("RC=0")) << tmux.Screen();
  }
  TmuxSession tmux(100, 35, "TERM=dumb");
  EXPECT_TRUE(tmux.WaitFor("RC=1")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(0) + tmux.Row(1),
            "votri: the terminal console needs a terminal that can place the cursor (TERM=dumb); "
            "use --console stream");
}

TEST_F(TerminalConsoleTmux, TerminationRestoresTheTerminal) {
  TmuxSession tmux(100, 35);
  ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
  Shell("kill -TERM " + tmux.ProgramPid());
  EXPECT_TRUE(tmux.WaitFor("RC=143")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find(kMenuPrompt), std::string::npos) << "the terminal was not restored";
}

// Without an audio device the notice stands below the grid while the program runs, or on
// the terminal's status line when there is no row below, or else over the bottom row until
// a key is typed; and on stderr once the program has ended.
TEST_F(TerminalConsoleTmux, NoticeIsShownWithoutDisturbingTheGrid) {
  const std::string notice = "votri: no audio device (";
  const std::string noDevice = "SDL_AUDIODRIVER=no-such-driver";
  {
    TmuxSession tmux(100, 35, noDevice, true);
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    EXPECT_TRUE(tmux.Row(30).starts_with(notice)) << tmux.Screen();
    EXPECT_TRUE(tmux.Row(30).ends_with("); going on without sound")) << tmux.Screen();
    EXPECT_EQ(tmux.Row(29), "");
    EXPECT_EQ(tmux.Row(3), kMenuPrompt) << tmux.Screen();
    tmux.Keys("C-c");
    EXPECT_TRUE(tmux.WaitFor("Hit any key to return to system")) << tmux.Screen();
    tmux.Keys("F1");
    EXPECT_TRUE(tmux.WaitFor("RC=130")) << tmux.Screen();
    const std::string after = tmux.Screen();
    EXPECT_EQ(after.find(kMenuPrompt), std::string::npos) << after;
    EXPECT_LT(after.find(notice), after.find("RC=130")) << after;  // stderr at the end
  }
  {
    TmuxSession tmux(80, 30, noDevice, true);  // tmux's terminal has a status line
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find(notice), std::string::npos) << tmux.Screen();
    const std::string title = tmux.Tmux("display-message -p '#{pane_title}'");
    EXPECT_TRUE(title.starts_with(notice)) << title;
  }
  TmuxSession tmux(80, 30, noDevice + " TERM=xterm-256color", true);  // no status line
  ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
  EXPECT_TRUE(tmux.Row(29).starts_with(notice)) << tmux.Screen();
  tmux.Keys("x");
  EXPECT_TRUE(tmux.WaitFor(std::string(kMenuPrompt) + " x")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(29), "") << tmux.Screen();
}

TEST_F(TerminalConsoleTmux, TooSmallTerminalSaysSoAndQuitsOnQ) {
  TmuxSession tmux(60, 20);
  ASSERT_TRUE(tmux.WaitFor("needs a terminal of at least 80 columns and 30 rows"))
      << tmux.Screen();
  tmux.Keys("q");
  EXPECT_TRUE(tmux.WaitFor("RC=1")) << tmux.Screen();
}

}  // namespace
}  // namespace votri
