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
              bool lookForAudio = false, const std::string& console = "terminal",
              const std::string& options = "",
              std::initializer_list<std::string_view> phrases = {})
      : socket_("votri-test-" + std::to_string(getpid())) {
    testing::PrepareDrive(drive_.root(), testing::SilentWords(phrases));
    const std::string audio = lookForAudio ? "" : " --audio none";
    const std::string program = "env " + environment + " " VOTRI_BINARY " --console " + console +
                                audio + " --drive-c " + drive_.root().string() + " " + options +
                                "; echo RC=$?; sleep 60";
    Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) +
         " " + Quoted(program));
  }
  ~TmuxSession() { Tmux("kill-server"); }

  std::string Tmux(const std::string& arguments) const {
    return Shell("tmux -u -f /dev/null -L " + socket_ + " " + arguments);
  }
  std::string Screen() const { return Tmux("capture-pane -p"); }
  // The terminal's status line, as tmux keeps it.
  std::string StatusLine() const {
    std::string title = Tmux("display-message -p '#{pane_title}'");
    if (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
  }
  // True once the row shows the text, within a few seconds.
  bool WaitForRow(int row, std::string_view text) const {
    for (auto end = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
      if (Row(row) == text) return true;
    }
    return false;
  }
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

// Without an audio device the notice stands below the grid (after the captions' row) while
// the program runs, or on the terminal's status line when there is no row below and the
// captions leave it, or else over the bottom row until a key is typed; and on stderr once
// the program has ended.
TEST_F(TerminalConsoleTmux, NoticeIsShownWithoutDisturbingTheGrid) {
  const std::string notice = "votri: no audio device (";
  const std::string noDevice = "SDL_AUDIODRIVER=none";
  {
    TmuxSession tmux(100, 35, noDevice, true);
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    EXPECT_TRUE(tmux.Row(31).starts_with(notice)) << tmux.Screen();
    EXPECT_TRUE(tmux.Row(31).ends_with("); going on without sound")) << tmux.Screen();
    EXPECT_EQ(tmux.Row(30), "");  // the captions' row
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
    TmuxSession tmux(80, 30, noDevice, true, "terminal", "--captions=off");  // a status line
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find(notice), std::string::npos) << tmux.Screen();
    EXPECT_TRUE(tmux.StatusLine().starts_with(notice)) << tmux.StatusLine();
  }
  // The captions have the status line: the notice stands over the grid until a key; so it
  // does on a terminal without a status line.
  // Once a key has taken it away, it stays away: a caption or a new screen does not bring
  // it back.
  for (const std::string& environment : {noDevice, noDevice + " TERM=xterm-256color"}) {
    TmuxSession tmux(80, 30, environment, true, "terminal", "", {"HI"});
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    // "... (Audio target 'none' not available); going on without sound": two rows
    EXPECT_TRUE(tmux.Row(28).starts_with(notice)) << environment << "\n" << tmux.Screen();
    EXPECT_TRUE((tmux.Row(28) + " " + tmux.Row(29)).ends_with("going on without sound"))
        << tmux.Screen();
    tmux.Keys("x");
    EXPECT_TRUE(tmux.WaitFor(std::string(kMenuPrompt) + " x")) << tmux.Screen();
    EXPECT_EQ(tmux.Row(28) + tmux.Row(29), "") << tmux.Screen();
    tmux.Keys("BSpace stop Enter hi Enter");
    ASSERT_TRUE(tmux.WaitFor("and 1 words in the sentance")) << tmux.Screen();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(tmux.Screen().find(notice), std::string::npos) << tmux.Screen();
    tmux.Tmux("resize-window -x 81 -y 30");  // all is drawn again
    EXPECT_TRUE(tmux.WaitFor("and 1 words in the sentance")) << tmux.Screen();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(tmux.Screen().find(notice), std::string::npos) << tmux.Screen();
  }
}

// A notice longer than its line is wrapped over the rows it needs, never cut: below the
// grid, on the status line, or over the grid's bottom rows.
TEST_F(TerminalConsoleTmux, ALongNoticeIsShownWhole) {
  const std::string noDevice = "SDL_AUDIODRIVER=no-such-driver-with-a-long-name";
  const std::string notice = "votri: no audio device (Audio target "
                             "'no-such-driver-with-a-long-name' not available); going on "
                             "without sound";
  ASSERT_GT(notice.size(), 80u);
  const auto joined = [](const TmuxSession& tmux, int first, int last) {
    std::string text;
    for (int row = first; row <= last; ++row) text += (text.empty() ? "" : " ") + tmux.Row(row);
    return text;
  };
  {
    TmuxSession tmux(80, 33, noDevice, true);  // the captions' row, then two for the notice
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    EXPECT_EQ(joined(tmux, 31, 32), notice) << tmux.Screen();
  }
  {
    TmuxSession tmux(80, 32, noDevice, true);  // one row for it: the status line
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    EXPECT_EQ(tmux.StatusLine(), notice);
  }
  TmuxSession tmux(80, 30, noDevice + " TERM=xterm-256color", true, "terminal",
                   "--captions=off");
  ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
  EXPECT_EQ(joined(tmux, 28, 29), notice) << tmux.Screen();
  tmux.Keys("x");
  EXPECT_TRUE(tmux.WaitFor(std::string(kMenuPrompt) + " x")) << tmux.Screen();
  EXPECT_EQ(tmux.Row(28) + tmux.Row(29), "") << tmux.Screen();
}

// What is said stands on the row below the grid, else on the status line, until a key is
// taken at the prompt; the grid is as it was without captions.
TEST_F(TerminalConsoleTmux, CaptionsBelowTheGridOrOnTheStatusLine) {
  {
    TmuxSession tmux(100, 35, "", false, "terminal", "", {"HI"});
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    tmux.Keys("stop Enter hi Enter");
    EXPECT_TRUE(tmux.WaitForRow(30, "HI")) << tmux.Screen();
    const std::string grid = tmux.Screen().substr(0, tmux.Screen().find("\nHI"));
    tmux.Keys("x");
    EXPECT_TRUE(tmux.WaitForRow(30, "")) << tmux.Screen();
    TmuxSession plain(100, 35, "", false, "terminal", "--captions=off", {"HI"});
    ASSERT_TRUE(plain.WaitFor(kMenuPrompt)) << plain.Screen();
    plain.Keys("stop Enter hi Enter");
    ASSERT_TRUE(plain.WaitFor("and 1 words in the sentance")) << plain.Screen();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(plain.Screen().substr(0, grid.size()), grid);
    EXPECT_EQ(plain.Row(30), "");
  }
  TmuxSession tmux(80, 30, "", false, "terminal", "", {"I AM VOTRI"});
  ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
  tmux.Keys("stop Enter 'who are you' Enter");
  for (auto end = std::chrono::steady_clock::now() + 10s;
       tmux.StatusLine() != "I AM VOTRI" && std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(50ms)) {
  }
  EXPECT_EQ(tmux.StatusLine(), "I AM VOTRI");
  EXPECT_EQ(tmux.Screen().find("I AM VOTRI\n"), std::string::npos) << tmux.Screen();
  Shell("kill -TERM " + tmux.ProgramPid());  // it is emptied as the terminal is given back
  EXPECT_TRUE(tmux.WaitFor("RC=143")) << tmux.Screen();
  EXPECT_EQ(tmux.StatusLine(), "");
}

// A terminal smaller than 80x30 shows the rows around the cursor (and the columns, when
// narrower than 80) with a marker of what is hidden, through the menu, a listing and the
// chat; made larger, it shows the whole grid again.
TEST_F(TerminalConsoleTmux, ASmallerTerminalShowsThePartHoldingTheCursor) {
  const struct {
    int width, height;
    const char* marker;
  } cases[] = {
      {80, 24, "-- not shown: rows 24-30 --"},
      {60, 20, "-- not shown: rows 20-30, columns 61-80 --"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TmuxSession tmux(c.width, c.height, "", false, "terminal", "",
                     {"I DONT KNOW A RESPONSE FOR", "HELLO",
                      "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE",
                      "SORTING DATA", "ONE ITEM FOUND THE SORT WILL BE SKIPPED THIS TIME", "HI"});
    ASSERT_TRUE(tmux.WaitFor(kMenuPrompt)) << tmux.Screen();
    EXPECT_EQ(tmux.Row(3), kMenuPrompt);
    EXPECT_EQ(tmux.Row(c.height - 1), c.marker) << tmux.Screen();
    tmux.Keys("hello Enter 'hi there' Enter sort Enter");
    ASSERT_TRUE(tmux.WaitFor("Press (almost) any key to continue...")) << tmux.Screen();
    EXPECT_NE(tmux.Screen().find(" 0            HELLO         HI THERE       324"),
              std::string::npos)
        << tmux.Screen();
    tmux.Keys("x stop Enter hi Enter");
    ASSERT_TRUE(tmux.WaitFor("and 1 words in the sentance")) << tmux.Screen();
    EXPECT_TRUE(tmux.WaitFor("your statement ?")) << tmux.Screen();
    tmux.Tmux("resize-window -x 100 -y 35");
    EXPECT_TRUE(tmux.WaitForRow(30, "HI")) << tmux.Screen();
    EXPECT_EQ(tmux.Screen().find("-- not shown"), std::string::npos) << tmux.Screen();
    tmux.Tmux("resize-window -x " + std::to_string(c.width) + " -y " + std::to_string(c.height));
    EXPECT_TRUE(tmux.WaitForRow(c.height - 1, c.marker)) << tmux.Screen();
    tmux.Keys("exit Enter");
    EXPECT_TRUE(tmux.WaitFor("RC=0")) << tmux.Screen();
  }
}

}  // namespace
}  // namespace votri
