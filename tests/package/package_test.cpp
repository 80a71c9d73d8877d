// The Debian package made from this build: its files, its dependencies, what lintian
// says of it, and the program run from the unpacked package, which fills the default
// drive from the package's own voice bank.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "package/shell.h"
#include "support/files.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

namespace fs = std::filesystem;
using testing::ProgramVersion;
using testing::Quoted;
using testing::RunProgram;
using testing::RunResult;
using testing::Shell;

const fs::path kBuild = fs::path(VOTRI_BINARY).parent_path();
const fs::path kVoiceBank = fs::path(VOTRI_SOURCE_DIR) / "data";

std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The program's private library folder in the package, which holds its modules.
const fs::path kModules = fs::path("./usr") / VOTRI_MODULE_DESTINATION;

// Every file the package should hold: the program and its modules, its voice bank, the
// manual, the desktop entry and icon, the metadata, the copyright file and the changelog.
// The letter-to-sound rules of data/ are compiled into the program instead.
std::set<std::string> ExpectedFiles() {
  std::set<std::string> files = {
      "./usr/bin/votri",
      (kModules / "votri-pulse.so").string(),
      (kModules / "votri-resample.so").string(),
      (kModules / "votri-sdl.so").string(),
      (kModules / "votri-terminal.so").string(),
      "./usr/share/man/man1/votri.1.gz",
      "./usr/share/applications/org.votri.Votri.desktop",
      "./usr/share/icons/hicolor/scalable/apps/org.votri.Votri.svg",
      "./usr/share/metainfo/org.votri.Votri.metainfo.xml",
      "./usr/share/doc/votri/copyright",
      "./usr/share/doc/votri/changelog.gz",
  };
  for (const auto& entry : fs::recursive_directory_iterator(kVoiceBank))
    if (entry.is_regular_file() && !entry.path().filename().string().starts_with("letter_rules"))
      files.insert("./usr/share/votri/" + fs::relative(entry.path(), kVoiceBank).string());
  return files;
}

// One package for the whole suite: made once, in a folder of its own.
class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::TempDrive;
    made_ = Shell("cd " + Quoted(folder_->root().string()) +
                      " && fakeroot cpack -G DEB -B . --config " +
                      Quoted((kBuild / "CPackConfig.cmake").string()),
                  120);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(made_.status, 0) << made_.out << made_.err;
    ASSERT_TRUE(fs::is_regular_file(Deb())) << made_.out;
  }
  static fs::path Deb() { return folder_->root() / ("votri_" + ProgramVersion() + "_amd64.deb"); }

  static testing::TempDrive* folder_;
  static RunResult made_;
};

testing::TempDrive* Package::folder_ = nullptr;
RunResult Package::made_;

TEST_F(Package, HoldsItsFilesAndTheLibrariesItNeeds) {
  const auto listing =
      Shell("dpkg-deb --fsys-tarfile " + Quoted(Deb().string()) + " | tar -t | grep -v '/$'");
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(Lines(listing.out), ExpectedFiles());
  const auto fields = Shell("dpkg-deb -f " + Quoted(Deb().string()) + " Package Version Depends");
  EXPECT_NE(fields.out.find("Package: votri\n"), std::string::npos) << fields.out;
  EXPECT_NE(fields.out.find("Version: " + ProgramVersion() + "\n"), std::string::npos)
      << fields.out;
  for (const char* library : {"libpulse0", "libsdl2-2.0-0", "libasound2", "libncursesw6"})
    EXPECT_NE(fields.out.find(library), std::string::npos) << fields.out;
  // libstdc++ is linked in, where the build does so.
  EXPECT_EQ(fields.out.find("libstdc++6") == std::string::npos, VOTRI_STATIC_LIBSTDCXX)
      << fields.out;
  // The changelog's newest entry is this version.
  const auto changelog =
      Shell("dpkg-deb --fsys-tarfile " + Quoted(Deb().string()) +
            " | tar -xO ./usr/share/doc/votri/changelog.gz | gzip -dc | head -1");
  EXPECT_EQ(changelog.out.substr(0, changelog.out.find(')') + 1),
            "votri (" + ProgramVersion() + ")");
}

TEST_F(Package, LintianFindsNoErrors) {
  // lintian leaves a file of its own in the temporary folder: it gets the package's.
  const auto r = Shell("TMPDIR=" + Quoted(folder_->root().string()) + " lintian --fail-on error " +
                           Quoted(Deb().string()),
                       120);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("E: "), std::string::npos) << r.out;
}

// Unpacked, the program finds its voice bank beside it in usr/share/votri and fills the
// default drive from there.
TEST_F(Package, TheUnpackedProgramFillsTheDefaultDrive) {
  testing::TempDrive root;
  testing::TempDrive home;
  const auto unpacked =
      Shell("dpkg-deb -x " + Quoted(Deb().string()) + " " + Quoted(root.root().string()));
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  std::ofstream(root.root() / "usr/share/votri/compiler/packaged.txt") << "packaged\n";
  const RunResult r = RunProgram({"--console", "stream", "--audio", "none"}, "",
                                 {"HOME=" + home.root().string(), "XDG_DATA_HOME"}, 20, -1,
                                 root.root() / "usr/bin/votri");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.ends_with(testing::kMenuPrompt)) << r.out;
  EXPECT_EQ(home.Read(".local/share/votri/C/compiler/packaged.txt"), "packaged\n");
  EXPECT_EQ(home.Read(".local/share/votri/C/compiler/Words.dat"),
            testing::FileBytes(kVoiceBank / "compiler/Words.dat"));
}

// Unpacked, the program loads its window's module from the package's library folder: with
// no display, the window itself is what fails.
TEST_F(Package, TheUnpackedProgramLoadsItsModules) {
  testing::TempDrive root;
  const auto unpacked =
      Shell("dpkg-deb -x " + Quoted(Deb().string()) + " " + Quoted(root.root().string()));
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  const RunResult r = RunProgram({"--console", "window", "--audio", "none", "--drive-c",
                                  (root.root() / "usr/share/votri").string()},
                                 "", {"DISPLAY", "WAYLAND_DISPLAY"}, 20, -1,
                                 root.root() / "usr/bin/votri");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "votri: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
}

}  // namespace
}  // namespace votri
