#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/dos/drive_location.h"
#include "support/temp_drive.h"

namespace fs = std::filesystem;

namespace votri {
namespace {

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
}

}  // namespace
}  // namespace votri
