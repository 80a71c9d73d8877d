/*
 * Checks how Drive turns DOS path names into host files below its root folder: separators, letter
 * case, the current directory, links and forbidden names. The tests set up host files through a
 * temporary drive, reach them by DOS names, and compare the bytes read, the host names left behind
 * or the DOS error number. Drive remembers its current directory between calls, so the order of
 * ChangeDirectory and relative opens matters within a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/dos/drive.h"
#include "support/temp_drive.h"

namespace fs = std::filesystem;

namespace votri {
namespace {

class DrivePathsTest : public ::testing::Test {
 protected:
  // The number of the DosError that opening the name for mode raises, 0 when none.
  int OpenError(const std::string& dosPath, FileMode mode = FileMode::kInput) {
    // A failing Open skips Close, yet tests go on to open number 1 again, so they also rely on a
    // failed Open leaving that number free.
    return testing::DosErrorOf([&] {
      drive.Open(1, dosPath, mode);
      drive.Close(1);
    });
  }

  std::string ReadAll(const std::string& dosPath) {
    drive.Open(1, dosPath, FileMode::kInput);
    std::string bytes;
    // The end of the file is a negative value, so c must stay an int until that test is done.
    for (int c = drive.ReadByte(1); c >= 0; c = drive.ReadByte(1)) bytes.push_back(static_cast<char>(c));
    drive.Close(1);
    return bytes;
  }

  testing::TempDrive temp;
  // Built from temp.root(), so temp has to be declared first: members are initialised in
  // declaration order.
  Drive drive{temp.root()};
};

TEST_F(DrivePathsTest, DrivePathsMapBelowTheRootWithEitherSeparator) {
  temp.Write("compiler/notes.dat", "N");
  EXPECT_EQ(ReadAll("c:\\compiler\\notes.dat"), "N");
  EXPECT_EQ(ReadAll("C:/compiler/notes.dat"), "N");
  // Without a drive letter, a leading separator still starts at the root.
  EXPECT_EQ(ReadAll("\\compiler/notes.dat"), "N");
  // The doubled separator and the "." component add no folder level.
  EXPECT_EQ(ReadAll("c:\\\\compiler\\.\\notes.dat"), "N");
}

TEST_F(DrivePathsTest, RelativeNamesFollowTheCurrentDirectory) {
  temp.Write("compiler/SPKFILES/Words.dat", "W");
  temp.Write("Words.dat", "R");
  EXPECT_EQ(ReadAll("Words.dat"), "R");  // the root is the first current directory
  drive.ChangeDirectory("c:\\compiler");
  EXPECT_EQ(ReadAll("SPKFILES\\Words.dat"), "W");
  drive.ChangeDirectory("SPKFILES");
  EXPECT_EQ(ReadAll("Words.dat"), "W");
  // From compiler\SPKFILES two steps up reach the root, so this reads "R" and not the "W" of the
  // file with the same name.
  EXPECT_EQ(ReadAll("..\\..\\Words.dat"), "R");
  drive.ChangeDirectory("c:\\");
  EXPECT_EQ(ReadAll("Words.dat"), "R");
}

TEST_F(DrivePathsTest, ComponentsMatchWithoutRegardToCaseAndExactMatchWins) {
  temp.Write("Compiler/SpkFiles/words.DAT", "lower-ish");
  EXPECT_EQ(ReadAll("c:\\COMPILER\\spkfiles\\Words.dat"), "lower-ish");
  // From here two files differ only in case, which needs a host file system that tells case apart.
  temp.Write("Compiler/SpkFiles/Words.dat", "exact");
  EXPECT_EQ(ReadAll("c:\\compiler\\SPKFILES\\Words.dat"), "exact");
  EXPECT_EQ(ReadAll("c:\\compiler\\SPKFILES\\words.DAT"), "lower-ish");
  drive.ChangeDirectory("c:\\COMPILER");
  // Neither file is spelled this way. "Words.dat" is the smaller name because 'W' (0x57) sorts
  // before 'w' (0x77).
  EXPECT_EQ(ReadAll("spkfiles\\WORDS.DAT"), "exact");  // two candidates: the smaller name
}

TEST_F(DrivePathsTest, NewFileKeepsTheCaseAsWrittenInTheExistingFolder) {
  fs::create_directory(temp.root() / "Compiler");
  drive.Open(1, "c:\\COMPILER\\MyTable.dat", FileMode::kOutput);
  drive.Write(1, "x");
  drive.Close(1);
  EXPECT_EQ(temp.Names("Compiler"), std::vector<std::string>{"MyTable.dat"});
  drive.Open(1, "c:\\compiler\\MYTABLE.DAT", FileMode::kOutput);  // replaces the same file
  drive.Close(1);
  EXPECT_EQ(temp.Names("Compiler"), std::vector<std::string>{"MyTable.dat"});
}

TEST_F(DrivePathsTest, DotDotAtTheRootStaysAtTheRoot) {
  temp.Write("a.txt", "A");
  EXPECT_EQ(ReadAll("c:\\..\\..\\a.txt"), "A");
  EXPECT_EQ(ReadAll("../a.txt"), "A");
  drive.ChangeDirectory("..\\..");
  EXPECT_EQ(ReadAll("a.txt"), "A");
}

TEST_F(DrivePathsTest, SymbolicLinksInsideTheDriveAreFollowed) {
  temp.Write("real/data.dat", "D");
  // Link targets are relative to the folder holding the link, so c:\compiler\alias.dat passes
  // through two links to real/data.dat.
  fs::create_directory_symlink("real", temp.root() / "compiler");
  fs::create_symlink("data.dat", temp.root() / "real" / "alias.dat");
  EXPECT_EQ(ReadAll("c:\\compiler\\alias.dat"), "D");
  // Writing through a link replaces the file it names, and the link stays a link.
  drive.Open(1, "c:\\compiler\\alias.dat", FileMode::kOutput);
  drive.Write(1, "new");
  drive.Close(1);
  EXPECT_TRUE(fs::is_symlink(temp.root() / "real" / "alias.dat"));
  EXPECT_EQ(temp.Read("real/data.dat"), "new");
}

TEST_F(DrivePathsTest, SymbolicLinksLeadingOutOfTheDriveAreRefused) {
  testing::TempDrive outside;
  outside.Write("secret.dat", "S");
  fs::create_directory_symlink(outside.root(), temp.root() / "out");
  fs::create_symlink(outside.root() / "secret.dat", temp.root() / "secret.dat");
  // Climbs out by a relative target that does not exist yet, so the refusal cannot depend on
  // finding a file there.
  fs::create_symlink("../" + outside.root().filename().string() + "/new.dat",
                     temp.root() / "dangling.dat");
  fs::create_symlink(outside.root() / "made.dat", temp.root() / "made.dat");
  EXPECT_EQ(OpenError("c:\\out\\secret.dat"), 70);
  EXPECT_EQ(OpenError("c:\\secret.dat"), 70);
  EXPECT_EQ(OpenError("c:\\dangling.dat", FileMode::kAppend), 70);
  EXPECT_EQ(OpenError("c:\\made.dat", FileMode::kOutput), 70);
  EXPECT_EQ(OpenError("c:\\made.dat", FileMode::kBinary), 70);
  EXPECT_EQ(testing::DosErrorOf([&] { drive.ChangeDirectory("c:\\out"); }), 70);
  // The refused append, output and binary opens must not have created new.dat or made.dat on the
  // far side of their links.
  EXPECT_EQ(outside.Names(), std::vector<std::string>{"secret.dat"});
}

TEST_F(DrivePathsTest, NamesDosForbidsAreBadFileNames) {
  const std::string tooLong(256, 'a');
  // The literal "a\x1f" "b" is split because the hex escape would otherwise take in the b, and the
  // length 3 keeps the zero byte inside the next name. A name that ends in a separator, such as
  // c:\compiler\, names no file and is refused as well.
  for (const std::string& name :
       {std::string("c:\\a\"b"), std::string("a*b"), std::string("a?b"), std::string("a<b"),
        std::string("a>b"), std::string("a|b"), std::string("c:\\a:b"), std::string(":ab"),
        std::string("a\tb"), std::string("a\x1f" "b"), std::string("a\0b", 3),
        std::string("c:\\compiler\\"), std::string(""), std::string("1:x"), tooLong,
        "c:\\" + tooLong + "\\x"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(OpenError(name, FileMode::kOutput), 64);
  }
  // 255 characters is the longest component accepted; 256 is refused above, both as the file name
  // and as a folder on the way.
  EXPECT_EQ(OpenError(std::string(255, 'b'), FileMode::kOutput), 0);
  EXPECT_EQ(OpenError("c:\\CON", FileMode::kOutput), 0);  // device names are ordinary names
  EXPECT_EQ(OpenError("NUL.dat", FileMode::kOutput), 0);
  // A proper letter for another drive gives 68, unlike "1:x" above, which is a bad name (64).
  EXPECT_EQ(OpenError("d:\\x", FileMode::kOutput), 68);
}

TEST_F(DrivePathsTest, MissingFoldersAreNotFound) {
  temp.Write("compiler/file.dat", "");
  // A folder missing on the way gives 76, as does a file standing where a folder is needed; only a
  // missing last component gives 53.
  EXPECT_EQ(OpenError("c:\\nothere\\x.dat", FileMode::kOutput), 76);
  EXPECT_EQ(OpenError("c:\\nothere\\x.dat", FileMode::kInput), 76);
  EXPECT_EQ(OpenError("c:\\compiler\\file.dat\\x.dat", FileMode::kAppend), 76);
  EXPECT_EQ(OpenError("c:\\compiler\\x.dat", FileMode::kInput), 53);
  EXPECT_EQ(OpenError("c:\\compiler", FileMode::kInput), 75);  // a folder is no file
  for (const char* folder : {"c:\\nothere", "c:\\compiler\\file.dat", "x\\y"}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(testing::DosErrorOf([&] { drive.ChangeDirectory(folder); }), 76);
  }
  EXPECT_EQ(OpenError("compiler\\file.dat"), 0);  // the current directory did not move
}

TEST(DriveRootTest, AMissingRootHasNoFolders) {
  testing::TempDrive temp;
  // Constructing a Drive on a missing root raises nothing; the error comes with the first path
  // looked up.
  Drive drive(temp.root() / "none");
  try {
    drive.ChangeDirectory("c:\\compiler");
    FAIL() << "no error";
  } catch (const DosError& error) {
    EXPECT_EQ(error.number(), 76);
    EXPECT_STREQ(error.what(), "Path not found");
  }
}

}  // namespace
}  // namespace votri
