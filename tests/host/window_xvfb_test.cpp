// The program in its window on a real X server: an Xvfb of the test's own, with a window
// manager so that full screen works as on a desktop. Keys come through xdotool and the
// screen is read back with ImageMagick's import, pixel by pixel.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/screen/picture.h"
#include "host/screen/window_console.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/wave_file.h"
#include "support/words_file.h"

namespace votri {
namespace {

using namespace std::chrono_literals;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1200;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kCaptionYellow = 0xFFFF55;
constexpr int kCaptionRows = 2;  // the band below the picture, with captions on
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kGreen = 0x00AA00;

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
    std::array<char, 65536> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
  }
  return out;
}

bool Installed(const std::string& tool) { return !Shell("command -v " + tool).empty(); }

// True once the condition holds, within ten seconds.
bool Eventually(const std::function<bool()>& condition) {
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(50ms)) {
    if (condition()) return true;
  }
  return condition();
}

// A process of the test's own, stopped by its id when the test is done with it.
class Child {
 public:
  // The arguments run in ChildEnvironment(env), stdin from /dev/null, stdout and stderr into
  // the file (or /dev/null). It inherits the descriptors made without O_CLOEXEC, less
  // fdToClose.
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env,
        const std::string& output = "/dev/null", int fdToClose = -1) {
    std::vector<std::string> environment = testing::ChildEnvironment(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (fdToClose >= 0) posix_spawn_file_actions_addclose(&actions, fdToClose);
    std::vector<std::string> arguments = args;
    auto argv = Pointers(arguments);
    auto envp = Pointers(environment);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // Sends SIGTERM and returns the exit status (128 + signal for a killed process).
  int Stop() {
    if (pid_ <= 0) return status_;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

 private:
  static std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  pid_t pid_ = -1;
  int status_ = -1;
};

// A screenshot as 0xRRGGBB pixels, read from import's PPM.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture ParsePpm(const std::string& ppm) {
  Picture picture;
  std::istringstream in(ppm);
  std::string magic;
  int maximum = 0;
  in >> magic >> picture.width >> picture.height >> maximum;
  in.get();
  if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) return {};
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  if (ppm.size() < start + 3 * count) return {};
  picture.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = [&](int k) { return static_cast<std::uint8_t>(ppm[start + 3 * i + k]); };
    picture.pixels[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
  }
  return picture;
}

// What is wrong with the start-up picture standing at place in the screenshot; empty when
// nothing is. The picture's pixel (x, y) is the block of scale x scale pixels at place.
std::string PictureProblems(const Picture& shot, const PicturePlacement& place) {
  if (shot.width == 0) return "no screenshot";
  const int scale = place.w / kWidth;
  if (scale < 1 || place.h != kHeight * scale || place.x + place.w > shot.width ||
      place.y + place.h > shot.height) {
    return "the picture does not fit the screenshot";
  }
  std::ostringstream problems;
  std::set<std::string> told;  // the first wrong pixel of each part only
  const auto at = [&](int x, int y) {
    return shot.At(place.x + x * scale + scale / 2, place.y + y * scale + scale / 2);
  };
  const auto expect = [&](int x, int y, std::uint32_t colour, const char* what) {
    if (at(x, y) != colour && told.insert(what).second) {
      problems << what << " at " << x << "," << y << " is " << std::hex << at(x, y) << std::dec
               << "; ";
    }
  };
  // The line at y=20 runs under the port line's 40 cells: there the cells are opaque.
  int glyphPixels = 0;
  for (int x = 0; x < 320; ++x) {
    if (at(x, 20) == kWhite) ++glyphPixels;
    if (at(x, 20) != kWhite) expect(x, 20, kBlack, "an opaque cell");
  }
  if (glyphPixels == 0) problems << "no text on the port line; ";
  for (int x = 320; x < kWidth; ++x) expect(x, 20, kBlue, "the line right of the text");
  for (auto [x, y] : {std::pair{340, 240}, {300, 240}, {320, 220}, {320, 260}}) {
    expect(x, y, kGreen, "the circle");
  }
  expect(320, 240, kBlack, "the circle's centre");
  // Around the picture, black.
  for (int y = 0; y < shot.height; y += 5) {
    for (int x = 0; x < shot.width; x += 5) {
      const bool inside = x >= place.x && x < place.x + place.w && y >= place.y &&
                          y < place.y + place.h;
      if (!inside && shot.At(x, y) != kBlack) {
        problems << "the border at " << x << "," << y << " is not black; ";
        return problems.str();
      }
    }
  }
  return problems.str();
}

// An X server with a window manager, one for the whole suite.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const std::string size =
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    server_ = std::make_unique<Child>(
        std::vector<std::string>{"Xvfb", "-displayfd", fd, "-screen", "0", size, "-nolisten",
                                 "tcp"},
        std::vector<std::string>{}, "/dev/null", fds[0]);
    close(fds[1]);
    display_ = ":" + ReadDisplayNumber(fds[0]);
    close(fds[0]);
    if (display_ == ":") return;
    const std::filesystem::path ready =
        std::filesystem::temp_directory_path() / ("votri-wm-" + std::to_string(getpid()));
    std::filesystem::remove(ready);
    manager_ = std::make_unique<Child>(
        std::vector<std::string>{"openbox", "--sm-disable", "--startup", "touch " + ready.string()},
        std::vector<std::string>{"DISPLAY=" + display_});
    up_ = Eventually([&] { return std::filesystem::exists(ready); });
    std::filesystem::remove(ready);
  }

  bool up() const { return up_; }
  const std::string& display() const { return display_; }
  // A command of the X tools, run on this display.
  std::string X(const std::string& command) const {
    return Shell("DISPLAY=" + display_ + " " + command);
  }

 private:
  static std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    char c;
    while (poll(&ready, 1, 10000) == 1 && read(fd, &c, 1) == 1 && c != '\n') number += c;
    return number;
  }

  std::unique_ptr<Child> server_;
  std::unique_ptr<Child> manager_;
  std::string display_;
  bool up_ = false;
};

class WindowOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "import"}) {
      if (!Installed(tool)) return;
    }
    server_ = new XServer;
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (server_ == nullptr) GTEST_SKIP() << "Xvfb, openbox, xdotool or import is not installed";
    ASSERT_TRUE(server_->up()) << "Xvfb or openbox did not start";
    testing::PrepareDrive(drive_.root(), testing::SilentWords({}));
  }

  // Starts the program in its window; true once the window is there.
  bool Start(const std::vector<std::string>& more, const std::vector<std::string>& env) {
    std::vector<std::string> args = {VOTRI_BINARY, "--console", "window", "--drive-c",
                                     drive_.root().string()};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<std::string> environment = {"DISPLAY=" + server_->display(), "WAYLAND_DISPLAY",
                                            "SDL_VIDEODRIVER"};
    environment.insert(environment.end(), env.begin(), env.end());
    program_ = std::make_unique<Child>(args, environment, stderr_.string());
    return Eventually([&] {
      window_ = Trim(server_->X("xdotool search --pid " + std::to_string(program_->pid()) +
                                " --name '^VOTRI'"));
      return !window_.empty() && window_.find('\n') == std::string::npos;
    });
  }
  static std::string Trim(std::string text) {
    text.erase(text.find_last_not_of("\n ") + 1);
    return text;
  }
  std::string Stderr() const { return testing::FileBytes(stderr_); }

  SDL_Rect WindowSize() const {
    SDL_Rect size{};
    std::istringstream shell(server_->X("xdotool getwindowgeometry --shell " + window_));
    for (std::string line; std::getline(shell, line);) {
      if (line.starts_with("WIDTH=")) size.w = std::stoi(line.substr(6));
      if (line.starts_with("HEIGHT=")) size.h = std::stoi(line.substr(7));
    }
    return size;
  }
  Picture Shot(const std::string& window) const {
    return ParsePpm(server_->X("import -window " + window + " -depth 8 ppm:-"));
  }
  // Waits for the start-up picture to stand in the window (or on the whole screen) as
  // PicturePlace puts it; the problems seen last when it does not.
  std::string PictureShown(bool fullScreen) const {
    std::string problems;
    Eventually([&] {
      const SDL_Rect size =
          fullScreen ? SDL_Rect{0, 0, kScreenWidth, kScreenHeight} : WindowSize();
      problems = PictureProblems(Shot(fullScreen ? "root" : window_),
                                 PicturePlace(size.w, size.h, kCaptionRows));
      return problems.empty();
    });
    return problems;
  }
  void Keys(const std::string& keys) const {
    server_->X("xdotool windowactivate --sync " + window_ + " key --clearmodifiers " + keys);
  }

  static XServer* server_;
  testing::TempDrive drive_;
  std::filesystem::path stderr_ = drive_.root() / "stderr.txt";
  std::unique_ptr<Child> program_;
  std::string window_;
};

XServer* WindowOnX::server_ = nullptr;

TEST_F(WindowOnX, StartUpPictureInTheWindowInFullScreenAndResized) {
  ASSERT_TRUE(Start({"--audio", "none"}, {})) << Stderr();
  EXPECT_TRUE(Eventually([&] {
    const SDL_Rect size = WindowSize();  // the screen has room for twice the size
    return size.w == 2 * kWidth && size.h == 2 * (kHeight + kCaptionRows * kCellHeight);
  })) << WindowSize().w << "x" << WindowSize().h;
  EXPECT_EQ(PictureShown(false), "");

  Keys("alt+Return");
  EXPECT_EQ(PictureShown(true), "");  // 2x, black borders all round
  ASSERT_TRUE(Eventually([&] { return WindowSize().w == kScreenWidth; }));

  Keys("alt+Return");
  ASSERT_TRUE(Eventually([&] { return WindowSize().w == 2 * kWidth; }));
  server_->X("xdotool windowsize --sync " + window_ + " 900 700");
  ASSERT_TRUE(Eventually([&] { return WindowSize().w == 900; }));
  EXPECT_EQ(PictureShown(false), "");  // 1x in the middle

  EXPECT_EQ(program_->Stop(), 128 + SIGTERM);
  EXPECT_EQ(Stderr(), "");
}

// Without an audio device the title says so while the program runs, and the band below
// the picture, wrapped whole (in full screen too), and stderr at the end.
TEST_F(WindowOnX, NoticeStandsInTheTitleAndOnStderrAtTheEnd) {
  ASSERT_TRUE(Start({}, {"SDL_AUDIODRIVER=no-such-driver"})) << Stderr();
  std::string title;
  EXPECT_TRUE(Eventually([&] {
    title = Trim(server_->X("xdotool getwindowname " + window_));
    return title.starts_with("VOTRI: no audio device (");
  })) << title;
  EXPECT_EQ(Stderr(), "");  // nothing on stderr while the window is up

  // Below the captions' rows, wrapped whole: "votri: no audio device (Audio target
  // 'no-such-driver' not available); going on without sound" takes two rows.
  const int bandRows = kCaptionRows + 2;
  ASSERT_TRUE(Eventually([&] { return WindowSize().h == 2 * (kHeight + bandRows * kCellHeight); }))
      << WindowSize().h;
  const auto grey = [&](const std::string& window, int top, int bottom) {
    const Picture shot = Shot(window);
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) count += shot.At(x, y) == 0xAAAAAA;
    }
    return count;
  };
  const SDL_Rect size = WindowSize();
  const PicturePlacement inWindow = PicturePlace(size.w, size.h, bandRows);
  const int lastRow = inWindow.y + inWindow.h + BandHeight(inWindow, bandRows - 1);
  EXPECT_TRUE(Eventually([&] { return grey(window_, lastRow, size.h) > 0; }));
  EXPECT_EQ(grey(window_, 0, inWindow.y + inWindow.h + BandHeight(inWindow, kCaptionRows)), 0);

  // In full screen, where no title is seen, it stands in the black below the picture.
  Keys("alt+Return");
  const PicturePlacement place = PicturePlace(kScreenWidth, kScreenHeight, bandRows);
  const auto noticePixels = [&](int top, int bottom) { return grey("root", top, bottom); };
  EXPECT_TRUE(Eventually([&] { return noticePixels(place.y + place.h, kScreenHeight) > 0; }));
  EXPECT_EQ(noticePixels(0, place.y), 0);  // nothing above it
  EXPECT_EQ(program_->Stop(), 128 + SIGTERM);
  EXPECT_EQ(Stderr(), "votri: " + title.substr(7) + "\n");
}

// What is said stands in the band below the picture, in yellow, until a key is taken at
// the prompt; the picture above is as it was. Without captions there is no band.
TEST_F(WindowOnX, CaptionsStandInTheBandBelowThePicture) {
  for (const char* list : {"compiler/Words.dat", "compiler/SPKFILES/Words.dat"}) {
    drive_.Write(list, testing::SilentWords({"I AM VOTRI"}));
  }
  ASSERT_TRUE(Start({"--audio", "none"}, {})) << Stderr();
  ASSERT_TRUE(Eventually([&] { return WindowSize().h == 2 * (kHeight + 2 * kCellHeight); }));
  const SDL_Rect size = WindowSize();
  const PicturePlacement place = PicturePlace(size.w, size.h, kCaptionRows);
  const auto yellow = [&](int top, int bottom) {
    const Picture shot = Shot(window_);
    int count = 0;
    for (int y = top; y < bottom && y < shot.height; ++y) {
      for (int x = 0; x < shot.width; ++x) count += shot.At(x, y) == kCaptionYellow;
    }
    return count;
  };
  const int bandTop = place.y + place.h;
  const int bandBottom = bandTop + BandHeight(place, kCaptionRows);
  EXPECT_EQ(yellow(bandTop, bandBottom), 0);
  Keys("s t o p Return w h o space a r e space y o u Return");
  EXPECT_TRUE(Eventually([&] { return yellow(bandTop, bandTop + 2 * kCellHeight) > 100; }));
  EXPECT_EQ(yellow(0, bandTop), 0);  // nothing of it in the picture
  Keys("x");
  EXPECT_TRUE(Eventually([&] { return yellow(bandTop, bandBottom) == 0; }));
  EXPECT_EQ(program_->Stop(), 128 + SIGTERM);

  ASSERT_TRUE(Start({"--audio", "none", "--captions=off"}, {})) << Stderr();
  EXPECT_TRUE(Eventually([&] { return WindowSize().h == 2 * kHeight; }));
  EXPECT_EQ(program_->Stop(), 128 + SIGTERM);
}

// The X connection broken under the program, the window killed by the server or the
// server gone: the program ends with status 1 and one line, its capture completed with
// every byte played, instead of Xlib ending the process on the spot.
TEST_F(WindowOnX, ABrokenXConnectionEndsWithTheCaptureComplete) {
  std::filesystem::remove_all(drive_.root() / "compiler");
  testing::PrepareDrive(drive_.root(), testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                                                             "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE"}) +
                                           "HI,hI\r\n");
  const auto capture = drive_.root() / "capture.wav";
  std::string heard;
  for (const char* name : {"h.wav", "cI.wav"}) {
    heard += testing::FileBytes(drive_.root() / "compiler" / name).substr(44);
  }
  const auto played = [&] {
    return testing::FileBytes(capture).size() >= 44 + heard.size();
  };
  for (const bool serverGone : {false, true}) {
    SCOPED_TRACE(serverGone ? "the X server gone" : "the window killed");
    std::filesystem::remove(capture);
    std::unique_ptr<XServer> own;
    if (serverGone) {
      own = std::make_unique<XServer>();
      ASSERT_TRUE(own->up());
    }
    const XServer& server = own ? *own : *server_;
    program_ = std::make_unique<Child>(
        std::vector<std::string>{VOTRI_BINARY, "--console", "window", "--drive-c",
                                 drive_.root().string(), "--audio", "none", "--audio-out",
                                 capture.string()},
        // After the break the program leaves SDL's window to the process's end (SDL would
        // wait on the dead server to free it): under the sanitizers that is no leak to report.
        std::vector<std::string>{"DISPLAY=" + server.display(), "WAYLAND_DISPLAY",
                                 "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0"},
        stderr_.string());
    ASSERT_TRUE(Eventually([&] {
      window_ = Trim(server.X("xdotool search --pid " + std::to_string(program_->pid()) +
                              " --name '^VOTRI'"));
      return !window_.empty() && window_.find('\n') == std::string::npos;
    })) << Stderr();
    server.X("xdotool windowactivate --sync " + window_ + " type --delay 20 hi");
    server.X("xdotool key --window " + window_ + " Return");
    ASSERT_TRUE(Eventually(played)) << testing::FileBytes(capture).size();
    if (serverGone) {
      own.reset();
    } else {
      server.X("xdotool windowkill " + window_);
    }
    int status = 0;
    const bool ended = Eventually([&] { return waitpid(program_->pid(), &status, WNOHANG) > 0; });
    if (!ended) kill(program_->pid(), SIGKILL);
    program_.reset();
    ASSERT_TRUE(ended) << "still running after the connection broke";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(Stderr(), "votri: the window's connection to the X server was lost\n");
    const std::string wave = testing::FileBytes(capture);
    ASSERT_GE(wave.size(), 44u);
    EXPECT_EQ(wave.substr(40, 4), testing::WaveFile::Le(static_cast<std::int64_t>(heard.size()), 4));
    EXPECT_EQ(wave.substr(44), heard);
  }
}

// The window needs a display, and says so at once when it has none, before the audio device
// is looked for; auto never chooses it. The stream tells its notices on stderr.
TEST(WindowWithoutDisplay, OneLineAndStatusOne) {
  testing::TempDrive drive;
  testing::PrepareDrive(drive.root(), testing::SilentWords({}));
  const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                                              "SDL_AUDIODRIVER=no-such-driver"};
  struct Case {
    std::string console;
    std::vector<std::string> env;
    int status;
    std::string err;  // its one line, up to SDL's own words
  };
  const Case cases[] = {
      {"window", noDisplay, 1,
       "votri: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n"},
      {"window", {"DISPLAY=:9999", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, 1,
       "votri: no window can be opened: "},
      {"auto", noDisplay, 0, "votri: no audio device ("},  // stdin is a pipe: the stream
  };
  for (const Case& c : cases) {
    const auto r = testing::RunProgram({"--drive-c", drive.root().string(), "--console", c.console},
                                       "", c.env, 20);
    EXPECT_EQ(r.status, c.status) << c.console;
    EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out.empty(), c.status != 0) << r.out;
  }
}

}  // namespace
}  // namespace votri
