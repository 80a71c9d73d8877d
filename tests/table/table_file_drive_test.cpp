// The table-file commands on a real drive folder: what lands on disk, and where.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "runtime/program_exit.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>

#include "host/dos/drive.h"
#include "support/temp_drive.h"
#include "table/table_file_rig.h"

namespace votri::testing {
namespace {

// System calls that fail as a full disk or a folder refusing new files would.
class FaultyCalls : public SystemCalls {
 public:
  std::size_t writeBudget = SIZE_MAX;
  bool refuseNewFiles = false;

  int Open(const char* path, int flags, mode_t mode) override {
    if (refuseNewFiles && (flags & O_CREAT)) {
      errno = EACCES;
      return -1;
    }
    return SystemCalls::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* bytes, std::size_t count) override {
    if (count > writeBudget) {
      errno = ENOSPC;
      return -1;
    }
    writeBudget -= count;
    return SystemCalls::Write(fd, bytes, count);
  }
};

struct Folder {
  Folder() { folder.Write("compiler/Words.dat", "END OF LIST,END OF LIST\r\n"); }
  TempDrive folder;
  std::shared_ptr<FaultyCalls> calls = std::make_shared<FaultyCalls>();
};

struct DriveRig : Folder, FileRig<Drive> {
  DriveRig() : FileRig<Drive>(folder.root(), DriveSeams{.calls = calls}) {}
};

struct TableFileDriveTest : ::testing::Test, DriveRig {};

TEST_F(TableFileDriveTest, SaveAndLoadRoundTripLeaveOnlyTheTableFile) {
  table.at(0) = Slot{"WZ", "ONE"};
  table.at(316) = Slot{"HI", "Two, three"};
  Save("Talk");
  EXPECT_EQ(folder.Read("compiler/Talk.dat"), "WZ,ONE\r\nHI,\"Two, three\"\r\n");
  EXPECT_EQ(folder.Names("compiler"), (std::vector<std::string>{"Talk.dat", "Words.dat"}));

  DriveRig other;
  other.folder.Write("compiler/talk.dat", folder.Read("compiler/Talk.dat"));
  other.Load("TALK");
  EXPECT_EQ(other.table.at(316).response, "Two, three");

  // A file with the comma bare, as written before: the load is abandoned at its end.
  other.table = ResponseTable{};
  other.folder.Write("compiler/talk.dat", "WZ,ONE\r\nHI,Two, three\r\n");
  other.keys.TypeLine("TALK");
  other.keys.Type("k");
  EXPECT_THROW(other.LoadTable(), AbandonToChat);  // "three" has no Response
  EXPECT_EQ(other.table.at(0).response, "ONE");
  other.folder.Write("compiler/talk.dat", "THREE,3\r\n");
  other.Load("TALK");  // the channel was released
  EXPECT_EQ(other.command, "THREE");
  EXPECT_FALSE(other.trap.armed());
}

TEST_F(TableFileDriveTest, FullDiskKeepsTheOldFileAndLeavesNoPartOfTheNewOne) {
  folder.Write("compiler/talk.dat", "OLD,FILE\r\n");
  table.at(0) = Slot{"WZ", "ONE"};
  table.at(316) = Slot{"HI", "TWO"};
  calls->writeBudget = 0;
  keys.TypeLine("talk");
  keys.Type("k");
  EXPECT_THROW(file.SaveTable(), AbandonToChat);
  EXPECT_EQ(Count("Sorry, the disk is full."), 1);
  EXPECT_EQ(folder.Read("compiler/talk.dat"), "OLD,FILE\r\n");
  EXPECT_EQ(folder.Names("compiler"), (std::vector<std::string>{"Words.dat", "talk.dat"}));

  calls->writeBudget = SIZE_MAX;
  Save("talk");
  EXPECT_EQ(folder.Read("compiler/talk.dat"), "WZ,ONE\r\nHI,TWO\r\n");
}

// A signal ends the program while SAVE shows a line part way through (its output blocked):
// the ending closes every file, and the old file stays as it was, without a part of the new.
TEST_F(TableFileDriveTest, AnEndDuringASaveKeepsTheOldFile) {
  struct EndAtNotSaved : ScreenObserver {
    void OnPut(std::uint8_t ch) override {
      placed += static_cast<char>(ch);
      if (placed.ends_with("Not saved")) throw ProgramExit{128 + SIGTERM};
    }
    std::string placed;
  };
  folder.Write("compiler/talk.dat", "OLD,FILE\r\n");
  table.at(0) = Slot{"WZ", "ONE"};
  table.at(7) = Slot{"SAY \"SO\", THEN", "TWO"};  // no field holds it: SAVE says so
  table.at(316) = Slot{"HI", "THREE"};
  EndAtNotSaved ending;
  screen.AddObserver(&ending);
  keys.TypeLine("talk");
  EXPECT_THROW(file.SaveTable(), ProgramExit);
  dos.CloseAll();  // as the program's end does
  EXPECT_EQ(folder.Read("compiler/talk.dat"), "OLD,FILE\r\n");
  EXPECT_EQ(folder.Names("compiler"), (std::vector<std::string>{"Words.dat", "talk.dat"}));
}

TEST_F(TableFileDriveTest, FolderRefusingNewFilesGivesError70) {
  calls->refuseNewFiles = true;
  table.at(0) = Slot{"WZ", "ONE"};
  keys.TypeLine("talk");
  keys.Type("k");
  EXPECT_THROW(file.SaveTable(), AbandonToChat);
  EXPECT_EQ(Count("You had an Error # 70 "), 1);
  EXPECT_EQ(folder.Names("compiler"), std::vector<std::string>{"Words.dat"});
}

TEST_F(TableFileDriveTest, TypedNamesStayInsideTheDrive) {
  namespace fs = std::filesystem;
  table.at(0) = Slot{"WZ", "ONE"};
  // ".." at the root stays at the root: no etc folder there, so the path is not found.
  keys.TypeLine("..\\..\\..\\..\\etc\\passwd");
  keys.Type("k");
  file.SaveTable();
  EXPECT_EQ(file.fileName(), "c:\\compiler\\..\\..\\..\\..\\etc\\passwd.dat");
  EXPECT_EQ(Count("Could not be found/created."), 1);
  EXPECT_FALSE(fs::exists(folder.root().parent_path() / "etc" / "passwd.dat"));
  EXPECT_FALSE(fs::exists("/etc/passwd.dat"));

  // With an etc folder on the drive, that is where the file goes.
  folder.Write("etc/keep", "");
  Save("..\\..\\etc\\passwd");
  EXPECT_EQ(folder.Read("etc/passwd.dat"), "WZ,ONE\r\n");

  for (const char* name : {"*", "a?b", "x|y", "c:d"}) {
    DriveRig rig;
    rig.keys.TypeLine(name);
    rig.keys.Type("k");
    rig.file.SaveTable();
    EXPECT_EQ(rig.Count("Could not be found/created."), 1) << name;  // error 64
    EXPECT_EQ(rig.folder.Names("compiler"), std::vector<std::string>{"Words.dat"}) << name;
  }
}

TEST_F(TableFileDriveTest, LinkOutOfTheDriveIsRefused) {
  namespace fs = std::filesystem;
  TempDrive outside;
  outside.Write("secret.dat", "SECRET,DATA\r\n");
  fs::create_symlink(outside.root() / "secret.dat", folder.root() / "compiler" / "leak.dat");
  keys.TypeLine("leak");
  keys.Type("k");
  EXPECT_THROW(LoadTable(), AbandonToChat);
  EXPECT_EQ(Count("You had an Error # 70 "), 1);
  EXPECT_EQ(UsedSlots(), 0);
  EXPECT_EQ(outside.Read("secret.dat"), "SECRET,DATA\r\n");
}

}  // namespace
}  // namespace votri::testing
