// The program's modules: the terminal console, the PulseAudio output, the window console
// with SDL's audio output, and the resampler, each loaded only by a run that uses it, only
// from the program's own folder, and only when it comes from the program's own build.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_program.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

namespace fs = std::filesystem;
using testing::RunProgram;
using testing::RunResult;

const fs::path kProgram = VOTRI_BINARY;
const fs::path kSdlModule = kProgram.parent_path() / "votri-sdl.so";
const char* const kSdlFault = "votri: the window console and the audio device cannot be loaded: ";

// What ld.so says it loads (LD_DEBUG=files), with no display to open a window on.
const std::vector<std::string> kLoadsShown = {"LD_DEBUG=files", "DISPLAY", "WAYLAND_DISPLAY"};

// The libraries that only a terminal, a window or an audio output need.
bool LoadsDeviceLibraries(const std::string& loaderLog) {
  for (const char* name : {"votri-sdl.so", "votri-terminal.so", "votri-pulse.so",
                           "votri-resample.so", "libSDL2", "libX11", "libxcb", "libwayland",
                           "libncurses", "libtinfo", "libasound", "libpulse", "libsamplerate"}) {
    if (loaderLog.find(name) != std::string::npos) return true;
  }
  return false;
}

class DeviceModules : public ::testing::Test {
 protected:
  // The shipped voice bank.
  void SetUp() override {
    fs::copy(fs::path(VOTRI_SOURCE_DIR) / "data", drive_.root(), fs::copy_options::recursive);
  }

  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.end(), {"--drive-c", drive_.root().string()});
    return args;
  }

  testing::TempDrive drive_;
};

TEST_F(DeviceModules, RunsWithoutATerminalOrAWindowLoadNone) {
  const fs::path wave = drive_.root() / "hello.wav";
  const struct {
    std::vector<std::string> args;
    std::string input;
  } kRuns[] = {
      {{"--help"}, ""},
      {{"--version"}, ""},
      {{"say", "--help"}, ""},
      {{"say", "-o", wave.string(), "hello"}, ""},
      {{"say", "-o", "-"}, "hello\n"},
      {{"--console", "stream", "--audio", "none"}, "OFF\n"},
      {{"--audio", "none", "--audio-out", wave.string()}, "OFF\n"},  // auto: stdin is a pipe
  };
  for (const auto& run : kRuns) {
    const RunResult r = RunProgram(Args(run.args), run.input, kLoadsShown);
    EXPECT_EQ(r.status, 0) << run.args[0] << "\n" << r.err;
    EXPECT_FALSE(LoadsDeviceLibraries(r.err)) << run.args[0] << "\n" << r.err;
  }
  // What the check looks for is seen where it is loaded.
  const RunResult window = RunProgram(Args({"--console", "window", "--audio", "none"}), "", kLoadsShown);
  EXPECT_EQ(window.status, 1);
  EXPECT_NE(window.err.find("votri-sdl.so"), std::string::npos) << window.err;
  EXPECT_NE(window.err.find("libSDL2"), std::string::npos) << window.err;
  const RunResult terminal = RunProgram(Args({"--console", "terminal"}), "", kLoadsShown);
  EXPECT_EQ(terminal.status, 1);
  EXPECT_NE(terminal.err.find("votri-terminal.so"), std::string::npos) << terminal.err;
  EXPECT_NE(terminal.err.find("libncurses"), std::string::npos) << terminal.err;
  const RunResult resampled =
      RunProgram(Args({"say", "--rate=22050", "-o", wave.string(), "hello"}), "", kLoadsShown);
  EXPECT_EQ(resampled.status, 0);
  EXPECT_NE(resampled.err.find("votri-resample.so"), std::string::npos) << resampled.err;
  EXPECT_NE(resampled.err.find("libsamplerate"), std::string::npos) << resampled.err;
  // No sound server and no SDL driver: both outputs are loaded and tried.
  std::vector<std::string> noOutput = kLoadsShown;
  noOutput.insert(noOutput.end(), {"PULSE_SERVER=unix:/nonexistent", "SDL_AUDIODRIVER=none"});
  const RunResult sound = RunProgram(Args({"--console", "stream", "--audio", "device"}), "OFF\n",
                                     noOutput);
  EXPECT_EQ(sound.status, 0);
  for (const char* name : {"votri-pulse.so", "libpulse", "votri-sdl.so", "libSDL2"})
    EXPECT_NE(sound.err.find(name), std::string::npos) << name << "\n" << sound.err;
}

// The program copied into a folder of its own, with what that folder holds beside it.
class CopiedProgram {
 public:
  CopiedProgram() { fs::copy_file(kProgram, program()); }
  fs::path program() const { return folder_.root() / "votri"; }
  fs::path folder() const { return folder_.root(); }

 private:
  testing::TempDrive folder_;
};

// The SDL module with its stamp changed, as another build of the program would stamp it.
std::string ModuleOfAnotherBuild() {
  std::string bytes = testing::FileBytes(kSdlModule);
  std::smatch stamp;
  const std::regex kStamp("votri [0-9.]+ [0-9a-f]{16}");
  if (!std::regex_search(bytes, stamp, kStamp)) return "";
  char& digit = bytes[stamp.position(0) + stamp.length(0) - 1];
  digit = digit == '0' ? '1' : '0';
  return bytes;
}

TEST_F(DeviceModules, AModuleThatCannotBeLoadedIsOneLineAndAFailure) {
  const std::string otherBuild = ModuleOfAnotherBuild();
  ASSERT_FALSE(otherBuild.empty()) << "no stamp found in " << kSdlModule;
  const struct {
    const char* name;
    std::string besideTheProgram;  // the bytes of votri-sdl.so beside it, none when empty
    const char* reason;
  } kCases[] = {
      {"missing", "", "votri-sdl.so: cannot open shared object file"},
      {"not a module", "#!/bin/sh\necho hello\n", "votri-sdl.so: "},
      {"from another build", otherBuild, "votri-sdl.so comes from another build of votri"},
  };
  for (const auto& c : kCases) {
    CopiedProgram copy;
    if (!c.besideTheProgram.empty())
      testing::WriteFileBytes(copy.folder() / "votri-sdl.so", c.besideTheProgram);
    const RunResult r = RunProgram(Args({"--console", "window", "--audio", "none"}), "",
                                   {"DISPLAY"}, 60, -1, copy.program());
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_TRUE(r.err.starts_with(kSdlFault)) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
  }
}

// Neither the working folder nor the library search path is looked in.
TEST_F(DeviceModules, OnlyTheProgramsOwnFolderIsLookedIn) {
  CopiedProgram copy;
  testing::TempDrive elsewhere;
  fs::copy_file(kSdlModule, elsewhere.root() / "votri-sdl.so");
  const RunResult r = RunProgram(
      {"-c", "cd \"$1\" && exec \"$2\" --console window --audio none --drive-c \"$3\"", "sh",
       elsewhere.root().string(), copy.program().string(), drive_.root().string()},
      "", {"DISPLAY", "LD_LIBRARY_PATH=" + elsewhere.root().string()}, 60, -1, "/bin/sh");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with(kSdlFault)) << r.err;
  EXPECT_NE(r.err.find((copy.folder() / "votri-sdl.so").string() + ": cannot open shared object"),
            std::string::npos)
      << r.err;
}

TEST_F(DeviceModules, WithoutItsModuleTheTerminalIsOneLineAndAFailure) {
  CopiedProgram copy;
  const RunResult r = RunProgram(Args({"--console", "terminal"}), "", {}, 60, -1, copy.program());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "votri: the terminal console cannot be loaded: " +
                       (copy.folder() / "votri-terminal.so").string() +
                       ": cannot open shared object file: No such file or directory\n");
}

TEST_F(DeviceModules, WithoutItsModuleAResampledFileIsOneLineAndAFailure) {
  CopiedProgram copy;
  const fs::path wave = copy.folder() / "hello.wav";
  const RunResult r =
      RunProgram(Args({"say", "--rate=22050", "-o", wave.string(), "hello"}), "", {}, 60, -1,
                 copy.program());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "votri say: cannot write '" + wave.string() +
                       "': the resampler cannot be loaded: " +
                       (copy.folder() / "votri-resample.so").string() +
                       ": cannot open shared object file: No such file or directory\n");
  EXPECT_FALSE(fs::exists(wave));
}

// Sound is optional: without the outputs' modules the program says so and goes on silently.
TEST_F(DeviceModules, WithoutItsModulesTheAudioDeviceIsNoDevice) {
  CopiedProgram copy;
  const RunResult r = RunProgram(Args({"--console", "stream", "--audio", "device"}), "OFF\n", {},
                                 60, -1, copy.program());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(testing::kMenuPrompt), std::string::npos) << r.out;
  EXPECT_EQ(r.err, std::string("votri: no audio device (") + (kSdlFault + 7) +
                       (copy.folder() / "votri-sdl.so").string() +
                       ": cannot open shared object file: No such file or directory); going on "
                       "without sound\n");
}

}  // namespace
}  // namespace votri
