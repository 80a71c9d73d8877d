// Where the real program finds drive C, how a first run fills the default folder, and the
// installed program with its voice bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "support/files.h"
#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/words_file.h"

namespace votri {
namespace {

namespace fs = std::filesystem;
using testing::kMenuPrompt;
using testing::kStartUpText;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDrive;

const std::string kReady = std::string(kStartUpText) + kMenuPrompt;
const std::string kPathNotFound = "\f\nPath not found\n\nHit any key to return to system\n";
const fs::path kVoiceBank = fs::path(VOTRI_SOURCE_DIR) / "data";

// Every file of the voice bank's COMPILER folder stands at the same place below the drive,
// unchanged.
void ExpectFilledFrom(const fs::path& bank, const fs::path& drive) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(bank / "compiler")) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const fs::path copy = drive / fs::relative(entry.path(), bank);
    EXPECT_EQ(testing::FileBytes(copy), testing::FileBytes(entry.path())) << copy;
  }
  EXPECT_GT(files, 2);
}

// A scratch HOME, so that a run without a drive option never touches the real one.
class DriveC : public ::testing::Test {
 protected:
  RunResult Run(std::vector<std::string> args, const std::string& input,
                std::vector<std::string> env = {}) {
    env.push_back("HOME=" + home.root().string());
    if (std::none_of(env.begin(), env.end(),
                     [](const std::string& e) { return e.rfind("XDG_DATA_HOME", 0) == 0; }))
      env.push_back("XDG_DATA_HOME");
    for (const char* option : {"--console", "stream", "--audio", "none"}) args.push_back(option);
    return RunProgram(args, input, env, 20);
  }
  fs::path Drive(const std::string& name) {
    const fs::path drive = scratch.root() / name;
    testing::PrepareDrive(drive, testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                                                      "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE",
                                                      "HELLO THERE SAVEING DATA"}));
    return drive;
  }
  fs::path EmptyFolder(const std::string& name) {
    fs::create_directories(scratch.root() / name);
    return scratch.root() / name;
  }
  TempDrive home;
  TempDrive scratch;
};

TEST_F(DriveC, TheDefaultFolderIsMadeAndFilledOnTheFirstRun) {
  const fs::path inHome = home.root() / ".local/share/votri/C";
  const std::pair<std::string, fs::path> cases[] = {
      {"XDG_DATA_HOME", inHome},
      {"XDG_DATA_HOME=relative/data", inHome},
      {"XDG_DATA_HOME=" + (scratch.root() / "xdg").string(), scratch.root() / "xdg/votri/C"},
  };
  for (const auto& [xdg, folder] : cases) {
    const RunResult r = Run({}, "", {xdg});
    EXPECT_EQ(r.status, 0) << xdg << r.err;
    EXPECT_EQ(r.out, kReady) << xdg;
    ExpectFilledFrom(kVoiceBank, folder);
    EXPECT_FALSE(fs::exists(folder / "README"));  // the bank's notes stay with the bank
    fs::remove_all(folder);
  }
}

// The default folder is filled once: what the user changed or removed there stays so.
TEST_F(DriveC, ALaterRunKeepsTheDefaultFolderAsItIs) {
  ASSERT_EQ(Run({}, "").status, 0);
  const fs::path compiler = home.root() / ".local/share/votri/C/compiler";
  std::ofstream(compiler / "Words.dat", std::ios::binary)
      << testing::SilentWords({"I DONT KNOW A RESPONSE FOR",
                               "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE", "MINE"});
  fs::remove(compiler / "SPKFILES" / "Words.dat");
  const RunResult r = Run({}, "mine\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("I DONT KNOW A RESPONSE FOR MINE\n"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(compiler / "SPKFILES" / "Words.dat"));
}

// --drive-c comes before $VOTRI_DRIVE_C, which comes before the default; a folder named
// either way is used as it is, never made or filled. A drive without its COMPILER folder
// stops at start-up with "Path not found", and then one line on stderr says how to fill it;
// a --drive-c folder that does not exist is a wrong argument.
TEST_F(DriveC, TheOptionComesFirstThenTheVariableThenTheDefault) {
  const std::string good = Drive("good").string();
  const std::string empty = EmptyFolder("empty").string();
  const std::string missing = (scratch.root() / "missing").string();
  const fs::path defaultFolder = home.root() / ".local/share/votri/C";
  const std::string fill = "cp -rn '" + (kVoiceBank / ".").string() + "' ";
  const std::string emptyHint = "votri: the drive C: folder '" + empty +
                                "' has no COMPILER folder; to fill it: " + fill + "'" + empty + "'\n";
  const std::string missingHint = "votri: the drive C: folder '" + missing +
                                  "' does not exist; to make it and fill it: mkdir -p '" +
                                  missing + "' && " + fill + "'" + missing + "'\n";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      {{"--drive-c", good}, {"VOTRI_DRIVE_C=" + empty}, 0, kReady, ""},
      {{"--drive-c", empty}, {"VOTRI_DRIVE_C=" + good}, 1, kPathNotFound, emptyHint},
      {{"--drive-c", missing}, {}, 2, "", "votri: --drive-c '" + missing + "': no such folder\n"},
      {{"--drive-c=" + missing}, {}, 2, "", "votri: --drive-c '" + missing + "': no such folder\n"},
      {{}, {"VOTRI_DRIVE_C=" + good}, 0, kReady, ""},
      {{}, {"VOTRI_DRIVE_C=" + empty}, 1, kPathNotFound, emptyHint},
      {{}, {"VOTRI_DRIVE_C=" + missing}, 1, kPathNotFound, missingHint},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.args, "", c.env);
    const std::string name = (c.args.empty() ? "" : c.args.back()) + " / " +
                             (c.env.empty() ? "" : c.env[0]);
    EXPECT_EQ(r.status, c.status) << name;
    EXPECT_TRUE(r.out.ends_with(c.out)) << name << "\n" << r.out;
    EXPECT_EQ(r.err, c.err) << name;
    EXPECT_TRUE(fs::is_empty(empty)) << name;
    EXPECT_FALSE(fs::exists(missing)) << name;
    EXPECT_FALSE(fs::exists(defaultFolder)) << name;
  }
  // An empty variable counts as not set: the default folder is made.
  EXPECT_EQ(Run({}, "", {"VOTRI_DRIVE_C="}).out, kReady);
  EXPECT_TRUE(fs::exists(defaultFolder / "compiler" / "Words.dat"));
}

// The default folder whose COMPILER folder was deleted gets the voice bank's again, and
// the user's own files stay.
TEST_F(DriveC, TheDefaultFolderIsFilledAgainWhenItsCompilerFolderIsGone) {
  ASSERT_EQ(Run({}, "").status, 0);
  const fs::path folder = home.root() / ".local/share/votri/C";
  fs::remove_all(folder / "compiler");
  std::ofstream(folder / "MINE.DAT", std::ios::binary) << "HELLO,THERE\r\n";
  const RunResult r = Run({}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kReady);
  EXPECT_EQ(r.err, "");
  ExpectFilledFrom(kVoiceBank, folder);
  EXPECT_EQ(testing::FileBytes(folder / "MINE.DAT"), "HELLO,THERE\r\n");
}

// DOS names match the folder's names whatever their case; a new file gets the case typed.
TEST_F(DriveC, NamesMatchWithoutRegardToCase) {
  const fs::path drive = Drive("cased");
  fs::rename(drive / "compiler" / "Words.dat", drive / "compiler" / "WORDS.DAT");
  fs::rename(drive / "compiler" / "SPKFILES", drive / "compiler" / "spkfiles");
  fs::rename(drive / "compiler", drive / "COMPILER");
  std::ofstream(drive / "COMPILER" / "OLD.DAT", std::ios::binary) << "HELLO,THERE\r\n";
  const RunResult r = Run({"--drive-c", drive.string()},
                          "load\nold\nhello\n\nsave\nNew\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.rfind(kReady, 0) == 0) << r.out;
  EXPECT_NE(r.out.find("hello\n\nIt took  1 thought cycles to determine that\n\nTHERE.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(testing::FileBytes(drive / "COMPILER" / "New.dat"), "HELLO,THERE\r\n");
}

// The installed tree: the program in bin/ and the voice bank in share/votri/, from which a
// first run fills the default drive.
TEST_F(DriveC, TheInstalledProgramFillsTheDriveFromItsOwnVoiceBank) {
  const fs::path build = fs::path(VOTRI_BINARY).parent_path();
  const fs::path prefix = scratch.root() / "prefix";
  const std::string install = "cmake --install '" + build.string() + "' --prefix '" +
                              prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  ASSERT_TRUE(fs::is_regular_file(prefix / "bin" / "votri"));
  const fs::path bank = prefix / "share" / "votri";
  ExpectFilledFrom(kVoiceBank, bank);
  // Marks the installed bank, to tell it from the source tree's.
  std::ofstream(bank / "compiler" / "installed.txt") << "installed\n";
  const RunResult r = RunProgram({"--console", "stream", "--audio", "none"}, "",
                                 {"HOME=" + home.root().string(), "XDG_DATA_HOME"}, 20, -1,
                                 prefix / "bin" / "votri");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kReady);
  ExpectFilledFrom(bank, home.root() / ".local/share/votri/C");
}

}  // namespace
}  // namespace votri
