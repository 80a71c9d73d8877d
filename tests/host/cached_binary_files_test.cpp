// Binary files read once a run: later opens read the copy, a change of directory forgets
// it, and the drive's errors and channels are as without the copies.
#include <gtest/gtest.h>

#include "host/cached_binary_files.h"
#include "host/dos/drive.h"
#include "runtime/error_numbers.h"
#include "support/memory_dos.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

class CachedBinaryFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.AddFolder("c:\\compiler");
    drive.AddFolder("c:\\other");
    drive.SetFile("c:\\compiler\\a.wav", "RIFFabc");
    files.ChangeDirectory("c:\\compiler");
  }
  std::string ReadWhole(const std::string& name) {
    const int channel = files.FreeFile();
    files.Open(channel, name, FileMode::kBinary);
    std::string bytes = files.ReadAt(channel, 0, static_cast<std::size_t>(files.Length(channel)));
    files.Close(channel);
    return bytes;
  }
  testing::MemoryDos drive;
  CachedBinaryFiles files{drive};
};

TEST_F(CachedBinaryFilesTest, ALaterOpenReadsTheCopyUntilTheDirectoryChanges) {
  EXPECT_EQ(ReadWhole("a.wav"), "RIFFabc");
  drive.SetFile("c:\\compiler\\a.wav", "RIFFxyz!");
  EXPECT_EQ(ReadWhole("a.wav"), "RIFFabc");
  files.ChangeDirectory("c:\\compiler");
  EXPECT_EQ(ReadWhole("a.wav"), "RIFFxyz!");
}

TEST_F(CachedBinaryFilesTest, ACopyReadsAsTheDriveDoes) {
  ReadWhole("a.wav");
  const int channel = files.FreeFile();
  files.Open(channel, "a.wav", FileMode::kBinary);
  EXPECT_TRUE(files.IsOpen(channel));
  EXPECT_FALSE(drive.IsOpen(channel));
  EXPECT_EQ(files.ReadAt(channel, 4, 6), std::string("abc\0\0\0", 6));
  EXPECT_EQ(files.ReadAt(channel, 100, 2), std::string(2, '\0'));
  EXPECT_EQ(testing::DosErrorOf([&] { files.ReadAt(channel, -1, 2); }), kBadRecordNumber);
  // The channel is taken while the copy is open, though the drive has it free.
  EXPECT_NE(files.FreeFile(), channel);
  files.Close(channel);
  EXPECT_FALSE(files.IsOpen(channel));
}

// A missing file is made empty, as by the drive; a missing folder fails every time.
TEST_F(CachedBinaryFilesTest, TheDrivesErrorsComeEveryTimeAndLeaveNoChannelOpen) {
  EXPECT_EQ(ReadWhole("b.wav"), "");
  EXPECT_EQ(drive.File("c:\\compiler\\b.wav"), "");
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int channel = files.FreeFile();
    EXPECT_EQ(testing::DosErrorOf([&] { files.Open(channel, "none\\b.wav", FileMode::kBinary); }),
              kPathNotFound);
    EXPECT_FALSE(files.IsOpen(channel));
  }
}

// A channel that is none of the drive's gets the drive's error, also for a file with a
// copy; closing them all closes the channels reading copies too.
TEST(CachedBinaryFilesOnADriveTest, ChannelsAreTheDrivesOwn) {
  testing::TempDrive temp;
  temp.Write("compiler/a.wav", "RIFFabc");
  Drive drive(temp.root());
  CachedBinaryFiles files{drive};
  files.ChangeDirectory("c:\\compiler");
  const int first = files.FreeFile();
  files.Open(first, "a.wav", FileMode::kBinary);
  for (const int channel : {0, -1, CachedBinaryFiles::kChannels + 1}) {
    SCOPED_TRACE(channel);
    const int expected = testing::DosErrorOf([&] { drive.Open(channel, "a.wav", FileMode::kBinary); });
    ASSERT_NE(expected, 0);
    EXPECT_EQ(testing::DosErrorOf([&] { files.Open(channel, "a.wav", FileMode::kBinary); }),
              expected);
    EXPECT_FALSE(files.IsOpen(channel));
  }
  const int last = CachedBinaryFiles::kChannels;
  files.Open(last, "a.wav", FileMode::kBinary);
  EXPECT_TRUE(files.IsOpen(last));
  EXPECT_EQ(files.ReadAt(last, 0, 4), "RIFF");
  files.CloseAll();
  EXPECT_FALSE(files.IsOpen(first));
  EXPECT_FALSE(files.IsOpen(last));
}

TEST_F(CachedBinaryFilesTest, TextFilesPassToTheDrive) {
  drive.SetFile("c:\\compiler\\Words.dat", "HI,hI\r\n");
  const int channel = files.FreeFile();
  files.Open(channel, "Words.dat", FileMode::kInput);
  EXPECT_TRUE(drive.IsOpen(channel));
  EXPECT_EQ(files.ReadByte(channel), 'H');
  files.Close(channel);
  EXPECT_FALSE(drive.IsOpen(channel));
}

}  // namespace
}  // namespace votri
