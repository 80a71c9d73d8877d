#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/dos/drive_location.h"
#include "support/files.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"

namespace fs = std::filesystem;

namespace votri {
namespace {

// A process that is gone: a child that has ended and been waited for.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

class DriveLocationTest : public ::testing::Test {
 protected:
  DriveLocationTest() {
    bank.Write("compiler/Words.dat", "HELLO,h e l o\r\n");
    bank.Write("compiler/SPKFILES/Words.dat", "WORDS\r\n");
    bank.Write("compiler/cA.wav", "RIFF");
    bank.Write("README", "where the voice bank comes from");
  }

  fs::path Locate(const std::optional<fs::path>& option = std::nullopt) {
    return LocateDriveC(
        option,
        [this](const std::string& name) -> std::optional<std::string> {
          auto found = variables.find(name);
          if (found == variables.end()) return std::nullopt;
          return found->second;
        },
        bank.root());
  }

  testing::TempDrive bank;
  testing::TempDrive home;
  std::map<std::string, std::string> variables{{"HOME", home.root().string()}};
};

TEST_F(DriveLocationTest, TheDefaultFolderIsMadeAndFilledOnTheFirstRun) {
  fs::path expected = home.root() / ".local/share/votri/C";
  EXPECT_EQ(Locate(), expected);
  EXPECT_EQ(home.Read(".local/share/votri/C/compiler/Words.dat"), "HELLO,h e l o\r\n");
  EXPECT_EQ(home.Read(".local/share/votri/C/compiler/SPKFILES/Words.dat"), "WORDS\r\n");
  EXPECT_FALSE(home.Exists(".local/share/votri/C/README"));  // only the COMPILER folder
  EXPECT_EQ(home.Read(".local/share/votri/C/compiler/cA.wav"), "RIFF");
  // Later runs use the folder as the user left it.
  home.Write(".local/share/votri/C/compiler/SPKFILES/Words.dat", "TAUGHT\r\n");
  fs::remove(expected / "compiler/cA.wav");
  EXPECT_EQ(Locate(), expected);
  EXPECT_EQ(home.Read(".local/share/votri/C/compiler/SPKFILES/Words.dat"), "TAUGHT\r\n");
  EXPECT_FALSE(home.Exists(".local/share/votri/C/compiler/cA.wav"));
}

TEST_F(DriveLocationTest, XdgDataHomeTakesThePlaceOfTheHomeFolder) {
  variables["XDG_DATA_HOME"] = (home.root() / "data").string();
  EXPECT_EQ(Locate(), home.root() / "data/votri/C");
  EXPECT_TRUE(home.Exists("data/votri/C/compiler/Words.dat"));
  variables["XDG_DATA_HOME"] = "";
  EXPECT_EQ(Locate(), home.root() / ".local/share/votri/C");
}

// A default folder whose COMPILER folder was deleted gets the voice bank's again; the
// user's own files stay as they are, and so does a COMPILER folder of another case.
TEST_F(DriveLocationTest, TheDefaultFolderGetsItsCompilerFolderBack) {
  const fs::path folder = Locate();
  fs::remove_all(folder / "compiler");
  home.Write(".local/share/votri/C/MINE.DAT", "MINE");
  EXPECT_EQ(Locate(), folder);
  EXPECT_EQ(home.Read(".local/share/votri/C/MINE.DAT"), "MINE");
  EXPECT_EQ(home.Read(".local/share/votri/C/compiler/SPKFILES/Words.dat"), "WORDS\r\n");
  EXPECT_EQ(home.Read(".local/share/votri/C/compiler/cA.wav"), "RIFF");

  fs::rename(folder / "compiler", folder / "Compiler");
  fs::remove(folder / "Compiler/cA.wav");
  Locate();
  EXPECT_FALSE(home.Exists(".local/share/votri/C/compiler"));
  EXPECT_FALSE(home.Exists(".local/share/votri/C/Compiler/cA.wav"));
}

// When the copy fails part way, what it made is gone again, so that the next run retries.
TEST_F(DriveLocationTest, AFailedRefillLeavesNoHalfFolder) {
  const fs::path folder = Locate();
  fs::remove_all(folder / "compiler");
  // A pipe cannot be copied, whoever runs the test.
  ASSERT_EQ(mkfifo((bank.root() / "compiler/zz.pipe").c_str(), 0600), 0);
  EXPECT_THROW(Locate(), std::runtime_error);
  EXPECT_FALSE(home.Exists(".local/share/votri/C/compiler"));
}

// First runs started together on a fresh data folder: every one starts on one whole drive
// C:, the real voice bank's, and nothing of a fill is left beside it.
TEST_F(DriveLocationTest, FirstRunsAtOnceAllGetOneWholeDrive) {
  constexpr int kRounds = 10;
  constexpr int kRuns = 8;
  const fs::path voiceBank = fs::path(VOTRI_SOURCE_DIR) / "data";
  const fs::path bankCompiler = voiceBank / "compiler";
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    testing::TempDrive fresh;
    const fs::path folder = fresh.root() / ".local/share/votri/C";
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> runs;
    for (int run = 0; run < kRuns; ++run) {
      const pid_t child = fork();
      if (child == 0) {
        close(start[1]);
        char go;
        [[maybe_unused]] const auto woken = read(start[0], &go, 1);  // all at once
        try {
          const auto env = [&](const std::string& name) -> std::optional<std::string> {
            if (name == "HOME") return fresh.root().string();
            return std::nullopt;
          };
          if (LocateDriveC(std::nullopt, env, voiceBank) != folder) _exit(2);
          for (const auto& entry : fs::recursive_directory_iterator(bankCompiler)) {
            if (!entry.is_regular_file()) continue;
            const fs::path copy = folder / "compiler" / entry.path().lexically_relative(bankCompiler);
            if (testing::FileBytes(copy) != testing::FileBytes(entry.path())) _exit(3);
          }
          _exit(0);
        } catch (...) {
          _exit(1);
        }
      }
      runs.push_back(child);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t run : runs) {
      int status = 0;
      waitpid(run, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(fresh.Names(".local/share/votri"), std::vector<std::string>{"C"});
  }
}

// A drive that a fill of an older version left half made, killed part way: the next run
// completes it, keeping every file there whatever the case of its name; once complete, a
// file the user removes stays removed. A fill of a process that is gone is removed.
TEST_F(DriveLocationTest, AHalfFilledDriveIsCompletedWithoutOverwriting) {
  const std::string gone = std::to_string(EndedProcess());
  home.Write(".local/share/votri/C/Compiler/words.dat", "MINE");
  home.Write(".local/share/votri/C/Compiler/spkfiles/WORDS.DAT", "TAUGHT");
  home.Write(".local/share/votri/.votri-" + gone + "-fill-0.tmp/compiler/Words.dat", "HALF");
  home.Write(".local/share/votri/.votri-1-fill-0.tmp/compiler/Words.dat", "LIVE");
  const fs::path folder = Locate();
  EXPECT_EQ(home.Read(".local/share/votri/C/Compiler/words.dat"), "MINE");
  EXPECT_EQ(home.Read(".local/share/votri/C/Compiler/spkfiles/WORDS.DAT"), "TAUGHT");
  EXPECT_EQ(home.Read(".local/share/votri/C/Compiler/cA.wav"), "RIFF");
  EXPECT_EQ(home.Names(".local/share/votri/C/Compiler"),
            (std::vector<std::string>{"cA.wav", "spkfiles", "words.dat"}));
  EXPECT_EQ(home.Names(".local/share/votri/C/Compiler/spkfiles"), std::vector<std::string>{"WORDS.DAT"});
  EXPECT_EQ(home.Names(".local/share/votri"),
            (std::vector<std::string>{".votri-1-fill-0.tmp", "C"}));
  fs::remove(folder / "Compiler/cA.wav");
  Locate();
  EXPECT_FALSE(home.Exists(".local/share/votri/C/Compiler/cA.wav"));
}

// The disk fills while a first run fills drive C: the message says so, and nothing of the
// fill is left, so that the next run starts over.
TEST_F(DriveLocationTest, AFullDiskWhileFillingIsNamedAndLeavesNothing) {
  fs::create_directories(home.root() / ".local/share");
  testing::SmallDisk disk(home.root() / ".local/share", "16k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  bank.Write("compiler/big.wav", std::string(64 * 1024, 'x'));
  try {
    Locate();
    ADD_FAILURE() << "the fill fitted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot fill the drive C: folder " +
                                         (home.root() / ".local/share/votri/C").string() +
                                         ": No space left on device");
  }
  EXPECT_EQ(home.Names(".local/share/votri"), std::vector<std::string>{});
}

// A relative XDG_DATA_HOME or HOME would move drive C: with the current folder: the first
// is ignored, the second refused.
TEST_F(DriveLocationTest, RelativeDataFoldersAreIgnored) {
  variables["XDG_DATA_HOME"] = "relative/data";
  EXPECT_EQ(Locate(), home.root() / ".local/share/votri/C");
  variables["HOME"] = "relative/home";
  try {
    Locate();
    ADD_FAILURE() << "a relative HOME was used";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot find drive C: HOME is not an absolute path; use --drive-c DIR");
  }
  EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(DriveLocationTest, ADriveOptionMustNameAFolder) {
  home.Write("file", "");
  const std::pair<fs::path, std::string> cases[] = {
      {home.root() / "missing",
       "--drive-c '" + (home.root() / "missing").string() + "': no such folder"},
      {home.root() / "file", "--drive-c '" + (home.root() / "file").string() + "': not a folder"},
  };
  for (const auto& [option, message] : cases) {
    try {
      Locate(option);
      ADD_FAILURE() << option;
    } catch (const BadDriveOption& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST_F(DriveLocationTest, TheHintNamesTheFolderAndHowToFillIt) {
  const fs::path drive = home.root() / "it's";
  const std::string quoted = "'" + home.root().string() + "/it'\\''s'";
  const std::string fill = "cp -rn '" + bank.root().string() + "/.' " + quoted;
  EXPECT_EQ(MissingCompilerHint(drive, bank.root()),
            "votri: the drive C: folder " + quoted +
                " does not exist; to make it and fill it: mkdir -p " + quoted + " && " + fill);
  home.Write("it's/compiler", "a file, not the folder");
  EXPECT_EQ(
      MissingCompilerHint(drive, bank.root()),
      "votri: the drive C: folder " + quoted + " has no COMPILER folder; to fill it: " + fill);
  EXPECT_EQ(MissingCompilerHint(drive / "compiler", bank.root()),
            "votri: the drive C: folder '" + home.root().string() +
                "/it'\\''s/compiler' is not a folder");
  fs::remove(drive / "compiler");
  fs::create_directory(drive / "COMPILER");
  EXPECT_EQ(MissingCompilerHint(drive, bank.root()), std::nullopt);
}

TEST_F(DriveLocationTest, AFolderNamedExplicitlyIsUsedAsItIs) {
  fs::path named = home.root() / "named";
  fs::create_directory(named);
  variables["VOTRI_DRIVE_C"] = (home.root() / "from-variable").string();
  EXPECT_EQ(Locate(named), named);
  EXPECT_EQ(Locate(), home.root() / "from-variable");
  EXPECT_TRUE(fs::is_empty(named));
  EXPECT_FALSE(home.Exists("from-variable"));
  EXPECT_FALSE(home.Exists(".local"));
}

TEST_F(DriveLocationTest, ADefaultFolderThatCannotBeMadeIsAClearError) {
  home.Write(".local/share/votri", "a file in the way");
  EXPECT_THROW(Locate(), std::runtime_error);
  variables.erase("HOME");
  EXPECT_THROW(Locate(), std::runtime_error);
}

TEST_F(DriveLocationTest, TheVoiceBankBesideTheExecutableComesFirst) {
  home.Write("share/votri/compiler/Words.dat", "");
  fs::create_directory(home.root() / "bin");
  EXPECT_EQ(FindVoiceBank(home.root() / "bin"), home.root() / "share/votri");
  EXPECT_NE(FindVoiceBank(home.root() / "bin/deeper"), home.root() / "share/votri");
  // An executable whose folder is unknown finds nothing through the working folder.
  const fs::path working = fs::current_path();
  fs::current_path(home.root() / "bin");
  const fs::path unknown = fs::absolute(FindVoiceBank(fs::path())).lexically_normal();
  fs::current_path(working);
  EXPECT_NE(unknown, home.root() / "share/votri");
}

}  // namespace
}  // namespace votri
