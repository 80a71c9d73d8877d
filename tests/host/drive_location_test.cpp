#include <gtest/gtest.h>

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
  }

  fs::path Locate(const std::optional<fs::path>& option = std::nullopt) {
    return LocateDriveC(option, [this](const std::string& name) -> std::optional<std::string> {
      auto found = variables.find(name);
      if (found == variables.end()) return std::nullopt;
      return found->second;
    }, bank.root());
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

TEST_F(DriveLocationTest, FillingNeverOverwritesFilesAlreadyThere) {
  home.Write("C/compiler/Words.dat", "MINE");
  FillFromVoiceBank(home.root() / "C", bank.root());
  EXPECT_EQ(home.Read("C/compiler/Words.dat"), "MINE");
  EXPECT_EQ(home.Read("C/compiler/SPKFILES/Words.dat"), "WORDS\r\n");
}

TEST_F(DriveLocationTest, AFolderNamedExplicitlyIsUsedAsItIs) {
  fs::path named = home.root() / "named";
  variables["VOTRI_DRIVE_C"] = (home.root() / "from-variable").string();
  EXPECT_EQ(Locate(named), named);
  EXPECT_EQ(Locate(), home.root() / "from-variable");
  EXPECT_FALSE(home.Exists("named"));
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
