/*
 * Runs file operations on a Drive over a temporary folder and compares the DOS error numbers and
 * the files left behind with what is expected. Faults come from FaultyCalls, which the Drive uses
 * for its system calls and whose fields a test changes between operations. An output channel goes
 * through Open, Write and Close, and the old file has to stay whole until Close succeeds. The
 * OpenBeneath tests try the confined opening directly, and once through a Drive whose folder is
 * swapped for a link.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <functional>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/dos/drive.h"
#include "support/temp_drive.h"

namespace fs = std::filesystem;

namespace votri {
namespace {

using testing::DosErrorOf;

// System calls that fail with a chosen errno while it is set.
struct FaultyCalls : SystemCalls {
  int Open(const char* path, int flags, mode_t mode) override {
    return openError ? Fail(openError) : SystemCalls::Open(path, flags, mode);
  }
  ssize_t Read(int fd, void* buffer, std::size_t count) override {
    return readError ? Fail(readError) : SystemCalls::Read(fd, buffer, count);
  }
  // With room set, writes as much as fits and then fails as a full disk does.
  ssize_t Write(int fd, const void* bytes, std::size_t count) override {
    // A set writeError wins over room and writes nothing at all.
    if (writeError) return Fail(writeError);
    if (room && *room == 0) return Fail(ENOSPC);
    // A write larger than the room is cut short and still succeeds; the failure comes at the next
    // call, once room has reached 0. With room 6 and 9 bytes to write, the first call returns 6
    // and the call for the other 3 gives ENOSPC.
    const std::size_t fits = room ? std::min(count, *room) : count;
    const ssize_t written = SystemCalls::Write(fd, bytes, fits);
    if (room && written > 0) *room -= static_cast<std::size_t>(written);
    return written;
  }
  int Sync(int fd) override { return syncError ? Fail(syncError) : SystemCalls::Sync(fd); }
  int Rename(const char* from, const char* to) override {
    return renameError ? Fail(renameError) : SystemCalls::Rename(from, to);
  }
  // Fails as a system call does, with the reason in errno and -1 returned, so the Drive can't tell
  // it from a real failure.
  static int Fail(int error) {
    errno = error;
    return -1;
  }
  int openError = 0;
  int readError = 0;
  int writeError = 0;
  // No value means no limit; 0 means the disk is already full.
  std::optional<std::size_t> room;
  int syncError = 0;
  int renameError = 0;
};

// Each test starts with one file, compiler/old.dat, holding the 5 bytes "OLD\r\n". Most checks of
// a folder's names or of a kept file compare with this starting state.
class DriveFilesTest : public ::testing::Test {
 protected:
  DriveFilesTest() { temp.Write("compiler/old.dat", "OLD\r\n"); }

  // Writes a whole file through channel 1, which has to be free beforehand and is free again
  // afterwards. The Close is what puts the file in place.
  void Save(const std::string& dosPath, const std::string& bytes) {
    drive.Open(1, dosPath, FileMode::kOutput);
    drive.Write(1, bytes);
    drive.Close(1);
  }

  testing::TempDrive temp;
  // Shared with the Drive, so a fault set here takes effect on a channel that is already open. It
  // has to be declared before drive, which is built from it.
  std::shared_ptr<FaultyCalls> calls = std::make_shared<FaultyCalls>();
  Drive drive{temp.root(), {.calls = calls}};
};

TEST_F(DriveFilesTest, ChannelMisuseGivesItsErrorNumber) {
  drive.Open(2, "c:\\compiler\\old.dat", FileMode::kInput);
  drive.Open(3, "c:\\compiler\\new.dat", FileMode::kOutput);
  drive.Open(4, "c:\\compiler\\old.dat", FileMode::kBinary);
  // The number is the DOS error the action has to give, and 0 stands for no error, as when closing
  // a channel that was never opened.
  struct Case {
    const char* what;
    std::function<void()> action;
    int number;
  };
  // Channel 1 stays free while 2, 3 and 4 hold an input, an output and a binary file, so a wrong
  // channel (52) and a wrong mode (54) can be told apart. A busy channel is noticed before the
  // name is looked at: "a*b" on channel 2 gives 55, not an error about the name.
  const Case cases[] = {
      {"read, nothing open", [&] { drive.ReadByte(1); }, 52},
      {"peek, nothing open", [&] { drive.PeekByte(1); }, 52},
      {"end test, nothing open", [&] { drive.AtEnd(1); }, 52},
      {"write, nothing open", [&] { drive.Write(1, "x"); }, 52},
      {"binary read, nothing open", [&] { drive.ReadAt(1, 0, 4); }, 52},
      {"bulk read, nothing open", [&] { drive.ReadText(1, std::span<char>{}); }, 52},
      {"open channel 0", [&] { drive.Open(0, "a.dat", FileMode::kOutput); }, 52},
      {"open channel 256", [&] { drive.Open(256, "a.dat", FileMode::kOutput); }, 52},
      {"open a busy channel", [&] { drive.Open(2, "c:\\compiler\\old.dat", FileMode::kInput); }, 55},
      {"busy channel, bad name", [&] { drive.Open(2, "a*b", FileMode::kInput); }, 55},
      {"write to an input file", [&] { drive.Write(2, "x"); }, 54},
      {"binary read of an input file", [&] { drive.ReadAt(2, 0, 1); }, 54},
      {"end test of an output file", [&] { drive.AtEnd(3); }, 54},
      {"bulk read of a binary file", [&] { drive.ReadText(4, std::span<char>{}); }, 54},
      {"write to a binary file", [&] { drive.Write(4, "x"); }, 54},
      {"read a missing file", [&] { drive.Open(1, "c:\\compiler\\none.dat", FileMode::kInput); }, 53},
      {"close a channel never opened", [&] { drive.Close(9); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DosErrorOf(c.action), c.number);
  }
  EXPECT_FALSE(drive.IsOpen(1));  // the failed open left nothing open
  EXPECT_EQ(drive.FreeFile(), 1);
}

TEST_F(DriveFilesTest, MessagesOfTheErrorNumbers) {
  EXPECT_STREQ(DosError(53).what(), "File not found");
  EXPECT_EQ(DosErrorMessage(52), "Bad file name or number");
  EXPECT_EQ(DosErrorMessage(62), "Input past end of file");
  EXPECT_EQ(DosErrorMessage(72), "Disk-media error");
  EXPECT_EQ(DosErrorMessage(75), "Path/File access error");
  // A number without a message of its own gets this general text instead of a failure.
  EXPECT_EQ(DosErrorMessage(1234), "Unprintable error");
}

TEST_F(DriveFilesTest, OutputReplacesTheOldFileOnlyWhenClosed) {
  drive.Open(1, "c:\\compiler\\old.dat", FileMode::kOutput);
  drive.Write(1, "HELLO,HI THERE\r\n");
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  // Together with the 16 bytes before it, this makes the 19 expected after the Close.
  drive.Write(1, std::string("\0\xff,", 3));
  EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\n");
  drive.Close(1);
  EXPECT_EQ(temp.Read("compiler/old.dat"), std::string("HELLO,HI THERE\r\n\0\xff,", 19));
  EXPECT_EQ(temp.Names("compiler"), std::vector<std::string>{"old.dat"});
  Save("c:\\compiler\\old.dat", "");  // an empty table saves zero bytes
  EXPECT_EQ(temp.Read("compiler/old.dat"), "");
}

// The saved bytes take the old file's place only at the Close, so the permissions have to be
// carried over; otherwise a table its owner had made private would become readable by others after
// a save.
TEST_F(DriveFilesTest, OutputKeepsTheOldFilesPermissions) {
  fs::permissions(temp.root() / "compiler/old.dat", fs::perms::owner_read | fs::perms::owner_write);
  Save("c:\\compiler\\old.dat", "NEW");
  EXPECT_EQ(fs::status(temp.root() / "compiler/old.dat").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// A process that is gone: a child that has ended and been waited for.
pid_t EndedProcess() {
  const pid_t child = fork();
  // _exit ends the child at once, without running the exit handlers or flushing the output buffers
  // it inherited from the test program.
  if (child == 0) _exit(0);
  // Until it is waited for, an ended child remains as a zombie and its process number still counts
  // as in use.
  waitpid(child, nullptr, 0);
  return child;
}

// The temporary files of SAVEs cut short are removed by the next SAVE in their folder once
// their process is gone; those of live processes, other names and other folders stay.
TEST_F(DriveFilesTest, ASaveRemovesTheTemporaryFilesOfEndedSavesInItsFolder) {
  const std::string gone = std::to_string(EndedProcess());
  const std::string self = std::to_string(getpid());
  // Each name misses one condition for removal: process 1 and this test are alive, "x" is no
  // process number, ".txt" is the wrong ending, and the last two don't have the form of a
  // temporary name at all.
  const std::vector<std::string> kept = {".votri-1-2-0.tmp", ".votri-" + self + "-9-0.tmp",
                                         ".votri-x-1-0.tmp", ".votri-" + gone + "-1-0.txt",
                                         "other.tmp", "old.dat"};
  for (const std::string& name : kept) temp.Write("compiler/" + name, "x");
  temp.Write("compiler/.votri-" + gone + "-3-0.tmp", "half a table");
  temp.Write("compiler/.votri-" + gone + "-4-1.tmp", "");
  temp.Write("elsewhere/.votri-" + gone + "-3-0.tmp", "x");
  Save("c:\\compiler\\new.dat", "NEW\r\n");
  std::vector<std::string> expected = kept;
  expected.push_back("new.dat");
  // The names are compared in sorted order, so new.dat has to be moved to its place among the kept
  // ones.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(temp.Names("compiler"), expected);
  EXPECT_TRUE(temp.Exists("elsewhere/.votri-" + gone + "-3-0.tmp"));
}

TEST_F(DriveFilesTest, DiscardLeavesTheOldFileAndNoTemporaryFile) {
  drive.Open(1, "c:\\compiler\\old.dat", FileMode::kOutput);
  drive.Write(1, "half");
  // This file didn't exist before, so discarding it has to leave no trace, while discarding
  // channel 1 has to leave the old contents.
  drive.Open(2, "c:\\compiler\\fresh.dat", FileMode::kOutput);
  drive.Discard(1);
  drive.Discard(2);
  EXPECT_FALSE(drive.IsOpen(1));
  EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\n");
  EXPECT_EQ(temp.Names("compiler"), std::vector<std::string>{"old.dat"});
}

TEST_F(DriveFilesTest, AFailingWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
  // Pairs of errno and DOS error. A full disk, a used-up quota and a file grown too large all
  // count as disk full (61); an input/output error is a device fault (57).
  const std::pair<int, int> failures[] = {{ENOSPC, 61}, {EDQUOT, 61}, {EFBIG, 61}, {EIO, 57}};
  for (auto [error, number] : failures) {
    SCOPED_TRACE(number);
    drive.Open(1, "c:\\compiler\\old.dat", FileMode::kOutput);
    drive.Write(1, "HELLO,HI THERE\r\n");
    calls->writeError = error;
    EXPECT_EQ(DosErrorOf([&] { drive.Write(1, "HOW ARE YOU,FINE\r\n"); }), number);
    // The fault is lifted before the channel is used again, so the later Write and CloseAll could
    // succeed on disk. The old file has to survive even so, because one failed write spoils the
    // whole save.
    calls->writeError = 0;
    EXPECT_EQ(temp.Names("compiler"), std::vector<std::string>{"old.dat"});
    // The channel stays taken until it is closed, and closing puts nothing in place.
    EXPECT_EQ(DosErrorOf([&] { drive.Open(1, "c:\\compiler\\x.dat", FileMode::kOutput); }), 55);
    // A write after the failure raises no error, and its bytes must not reach the old file.
    drive.Write(1, "more");
    // Frees channel 1 as well, without which the next round's Open would give 55.
    drive.CloseAll();
    EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\n");
    EXPECT_EQ(temp.Names("compiler"), std::vector<std::string>{"old.dat"});
  }
}

TEST_F(DriveFilesTest, FailuresWhenPuttingTheFileInPlaceKeepTheOldFile) {
  // Pointers to the fault fields, so the same steps run once with a failing sync and once with a
  // failing rename. Both are reached only in Close, after the Write has succeeded.
  int FaultyCalls::*const failures[] = {&FaultyCalls::syncError, &FaultyCalls::renameError};
  for (int FaultyCalls::*failure : failures) {
    drive.Open(1, "c:\\compiler\\old.dat", FileMode::kOutput);
    drive.Write(1, "NEW");
    calls.get()->*failure = EACCES;
    EXPECT_EQ(DosErrorOf([&] { drive.Close(1); }), 70);
    calls.get()->*failure = 0;
    // The channel is given up even though Close failed, so there is no second try on it; the
    // caller has to open and write the file again.
    EXPECT_FALSE(drive.IsOpen(1));
    EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\n");
    EXPECT_EQ(temp.Names("compiler"), std::vector<std::string>{"old.dat"});
  }
}

TEST_F(DriveFilesTest, RefusedOpensGiveTheirErrorNumbers) {
  const std::pair<int, int> failures[] = {{EACCES, 70}, {EPERM, 70}, {EROFS, 70}, {ENOSPC, 61},
                                          {EIO, 57}};
  for (auto [error, number] : failures) {
    calls->openError = error;
    // A refused open must not take the channel: the next mode tries channel 1 again and would get
    // 55 instead of the number expected here.
    for (FileMode mode : {FileMode::kInput, FileMode::kOutput, FileMode::kAppend, FileMode::kBinary}) {
      EXPECT_EQ(DosErrorOf([&] { drive.Open(1, "c:\\compiler\\old.dat", mode); }), number);
      EXPECT_FALSE(drive.IsOpen(1));
    }
  }
  calls->openError = 0;
  EXPECT_EQ(temp.Names("compiler"), std::vector<std::string>{"old.dat"});
}

TEST_F(DriveFilesTest, AFailingReadIsADeviceError) {
  drive.Open(1, "c:\\compiler\\old.dat", FileMode::kInput);
  // Set after the Open, so the error has to come from AtEnd itself, which must read from the file
  // to learn whether a byte is left.
  calls->readError = EIO;
  EXPECT_EQ(DosErrorOf([&] { drive.AtEnd(1); }), 57);
}

// Only Close puts an Output file in place: closing everything (at the program's end, after
// a signal) drops those still being written, and keeps what other channels wrote.
TEST_F(DriveFilesTest, CloseAllPutsNoUnfinishedOutputFileInPlace) {
  drive.Open(1, "c:\\compiler\\old.dat", FileMode::kOutput);
  drive.Open(7, "c:\\compiler\\b.dat", FileMode::kOutput);
  drive.Open(8, "c:\\compiler\\log.dat", FileMode::kAppend);
  drive.Open(9, "c:\\compiler\\old.dat", FileMode::kBinary);
  drive.Write(1, "HALF");
  drive.Write(7, "B");
  drive.Write(8, "LOG");
  // The append to log.dat stays, since its bytes go to the file itself. Of the two output files,
  // old.dat keeps its former contents and b.dat never appears.
  drive.CloseAll();
  EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\n");
  EXPECT_EQ(temp.Read("compiler/log.dat"), "LOG");
  EXPECT_EQ(temp.Names("compiler"), (std::vector<std::string>{"log.dat", "old.dat"}));
  EXPECT_FALSE(drive.IsOpen(1) || drive.IsOpen(7) || drive.IsOpen(8) || drive.IsOpen(9));
}

TEST_F(DriveFilesTest, ADriveDestroyedMidSaveKeepsTheOldFile) {
  {
    // A Drive of its own, so that its destructor runs at the end of the block with channel 1 still
    // open, before the folder is looked at.
    Drive ending{temp.root()};
    ending.Open(1, "c:\\compiler\\old.dat", FileMode::kOutput);
    ending.Write(1, "HALF");
  }
  EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\n");
  EXPECT_EQ(temp.Names("compiler"), std::vector<std::string>{"old.dat"});
}

TEST_F(DriveFilesTest, AppendAddsAtTheEndAndCreatesAMissingFile) {
  // The first round creates the file and the second adds to it, so the line has to be there twice.
  for (int i = 0; i < 2; ++i) {
    drive.Open(1, "c:\\compiler\\SPKFILES.dat", FileMode::kAppend);
    drive.Write(1, "hello\r\n");
    drive.Close(1);
  }
  drive.Open(1, "c:\\compiler\\old.dat", FileMode::kAppend);
  drive.Write(1, "MORE");
  drive.Close(1);
  EXPECT_EQ(temp.Read("compiler/SPKFILES.dat"), "hello\r\nhello\r\n");
  EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\nMORE");
}

// An append that does not fit leaves the file as it was, as one that fits not at all: a
// part of the bytes would spoil every later read of the file.
TEST_F(DriveFilesTest, AnAppendThatDoesNotFitLeavesTheFileAsItWas) {
  // The text is 9 bytes long, so each of these is too small. With room for 6, part of it reaches
  // the file before the disk is full, and the file has to be cut back to its former 5 bytes.
  for (std::size_t room : {0u, 1u, 6u, 8u}) {
    calls->room = room;
    drive.Open(1, "c:\\compiler\\old.dat", FileMode::kAppend);
    EXPECT_EQ(DosErrorOf([&] { drive.Write(1, "zqx\r\nzk\r\n"); }), 61) << room;
    drive.Close(1);
    EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\n") << room;
  }
  // Exactly the room needed: all 9 bytes go in, and the room left at 0 must not be taken for a
  // failure.
  calls->room = 9;
  drive.Open(1, "c:\\compiler\\old.dat", FileMode::kAppend);
  drive.Write(1, "zqx\r\nzk\r\n");
  drive.Close(1);
  EXPECT_EQ(temp.Read("compiler/old.dat"), "OLD\r\nzqx\r\nzk\r\n");
}

// Only regular files are opened: a FIFO, or a device where a file should be, gives 75 in
// every mode at once, without waiting for a writer or a reader, and is left as it was.
// Opening from a folder down, by the kernel's openat2 or by a walk of the components: a
// symbolic link on the way out of the folder is refused as access is, and nothing is made
// outside it.
TEST(OpenBeneathTest, NoLinkOnTheWayLeadsOutOfTheFolder) {
  testing::TempDrive temp;
  const fs::path root = temp.root() / "C";
  temp.Write("C/inside/a.dat", "IN");
  temp.Write("outside/secret.dat", "OUT");
  fs::create_directory_symlink(temp.root() / "outside", root / "to-outside");
  fs::create_symlink(temp.root() / "outside/secret.dat", root / "secret.dat");
  // This link leads to a file inside the folder, but by an absolute path. Following it would start
  // again from the root of the file system, so it is refused like the links that lead out.
  fs::create_symlink(root / "inside/a.dat", root / "absolute-inside.dat");
  struct Case {
    const char* path;
    int flags;
    int error;  // 0 when it opens
  };
  const Case cases[] = {
      {"inside/a.dat", O_RDONLY, 0},
      {"inside/new.dat", O_WRONLY | O_CREAT | O_EXCL, 0},
      {"to-outside/secret.dat", O_RDONLY, EACCES},
      {"secret.dat", O_RDONLY, EACCES},
      {"to-outside/made.dat", O_WRONLY | O_CREAT | O_EXCL, EACCES},
      {"absolute-inside.dat", O_RDONLY, EACCES},
      {"missing/a.dat", O_RDONLY, ENOENT},
  };
  // Both ways of opening have to give the same result and the same errno for every path, since the
  // walk stands in for openat2.
  for (auto open : {&OpenBeneath, &OpenBeneathByWalk}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.path) + (open == &OpenBeneath ? "" : " (walk)"));
      errno = 0;
      const int fd = open(root, c.path, c.flags, 0600);
      EXPECT_EQ(fd < 0 ? errno : 0, c.error);
      if (fd >= 0) close(fd);
    }
    // O_EXCL refuses a file that already exists, so the file made in the first round has to go
    // before the walk tries to make it again.
    fs::remove(root / "inside/new.dat");
  }
  EXPECT_EQ(temp.Names("outside"), std::vector<std::string>{"secret.dat"});
}

// A folder of the path swapped for a link out of the drive after the path was checked and
// before the file is opened: the open is refused (70), nothing outside is read or made.
TEST(OpenBeneathTest, ALinkSwappedInAfterTheCheckIsRefused) {
  struct SwappingCalls : SystemCalls {
    int Open(const char* path, int flags, mode_t mode) override {
      // The swap runs once, just before the first open is passed on, and is then cleared so that
      // later opens in the same operation don't repeat it.
      if (swap) {
        swap();
        swap = nullptr;
      }
      return SystemCalls::Open(path, flags, mode);
    }
    std::function<void()> swap;
  };
  testing::TempDrive temp;
  temp.Write("C/compiler/sub/a.dat", "IN,SIDE\r\n");
  temp.Write("outside/a.dat", "OUT,SIDE\r\n");
  auto calls = std::make_shared<SwappingCalls>();
  Drive drive{temp.root() / "C", {.calls = calls}};
  for (FileMode mode : {FileMode::kInput, FileMode::kOutput, FileMode::kAppend}) {
    calls->swap = [&] {
      fs::rename(temp.root() / "C/compiler/sub", temp.root() / "C/compiler/kept");
      fs::create_directory_symlink(temp.root() / "outside", temp.root() / "C/compiler/sub");
    };
    EXPECT_EQ(DosErrorOf([&] { drive.Open(1, "c:\\compiler\\sub\\a.dat", mode); }), 70);
    EXPECT_FALSE(drive.IsOpen(1));
    // Removes the link and not the folder it points to; then the real folder gets its name back,
    // so the next mode starts from the same tree.
    fs::remove(temp.root() / "C/compiler/sub");
    fs::rename(temp.root() / "C/compiler/kept", temp.root() / "C/compiler/sub");
  }
  EXPECT_EQ(temp.Names("outside"), std::vector<std::string>{"a.dat"});
  EXPECT_EQ(temp.Read("outside/a.dat"), "OUT,SIDE\r\n");
}

// Confined to a folder, the calls that name files (open, rename, remove) reach nothing
// through a link out of it; inside it they work as ever.
TEST(OpenBeneathTest, ConfinedCallsTouchNothingOutside) {
  testing::TempDrive temp;
  const fs::path root = temp.root() / "C";
  temp.Write("C/inside/a.dat", "IN");
  temp.Write("outside/x.dat", "OUT");
  fs::create_directory_symlink(temp.root() / "outside", root / "to-outside");
  SystemCalls calls;
  calls.ConfineTo(root);
  const auto at = [&](const char* path) { return (root / path).string(); };
  errno = 0;
  EXPECT_EQ(calls.Rename(at("to-outside/x.dat").c_str(), at("to-outside/y.dat").c_str()), -1);
  EXPECT_EQ(errno, EACCES);
  errno = 0;
  EXPECT_EQ(calls.Remove(at("to-outside/x.dat").c_str()), -1);
  EXPECT_EQ(errno, EACCES);
  errno = 0;
  // No link is involved here: the path itself lies outside the folder, and that alone is enough
  // for a refusal.
  EXPECT_EQ(calls.Open((temp.root() / "outside/x.dat").c_str(), O_RDONLY, 0), -1);
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(temp.Names("outside"), std::vector<std::string>{"x.dat"});

  // The same calls work between folders inside the root, which shows that the refusals above come
  // from the place and not from the confinement as such.
  EXPECT_EQ(calls.Rename(at("inside/a.dat").c_str(), at("b.dat").c_str()), 0);
  EXPECT_EQ(temp.Read("C/b.dat"), "IN");
  EXPECT_EQ(calls.Remove(at("b.dat").c_str()), 0);
  EXPECT_FALSE(temp.Exists("C/b.dat"));
}

TEST_F(DriveFilesTest, ANonRegularFileIsAnAccessErrorAtTheOpen) {
  ASSERT_EQ(mkfifo((temp.root() / "compiler" / "F.dat").c_str(), 0644), 0);
  std::vector<std::string> names = {"F.dat"};
  // Making a device node needs a privilege that an ordinary user lacks, so without it the test
  // goes on with the FIFO alone.
  if (mknod((temp.root() / "compiler" / "Z.dat").c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0) {
    names.push_back("Z.dat");  // the numbers of /dev/zero
  } else {
    std::cout << "[ SKIPPED  ] no device node: mknod is not permitted here\n";
  }
  for (const std::string& name : names) {
    for (FileMode mode : {FileMode::kInput, FileMode::kOutput, FileMode::kAppend, FileMode::kBinary}) {
      EXPECT_EQ(DosErrorOf([&] { drive.Open(1, "c:\\compiler\\" + name, mode); }), 75) << name;
      EXPECT_FALSE(drive.IsOpen(1));
    }
  }
  std::sort(names.begin(), names.end());
  // Capital letters sort before small ones, so old.dat belongs at the end and the list stays in
  // order without another sort.
  names.push_back("old.dat");
  EXPECT_EQ(temp.Names("compiler"), names);
  // An output open that went ahead would have replaced the FIFO with a regular file of the same
  // name.
  EXPECT_TRUE(fs::is_fifo(temp.root() / "compiler" / "F.dat"));
}

TEST_F(DriveFilesTest, BinaryReadsFillPastTheEndWithZeros) {
  temp.Write("compiler/cA.wav", "RIFF1234");
  drive.Open(1, "c:\\compiler\\cA.wav", FileMode::kBinary);
  EXPECT_EQ(drive.ReadAt(1, 0, 4), "RIFF");
  // Offsets count from 0. The file has 8 bytes, so a read of 4 at offset 6 finds "34" and gets two
  // zeros; a read that begins past the end gets zeros only. The length is always the one asked
  // for.
  EXPECT_EQ(drive.ReadAt(1, 6, 4), std::string("34\0\0", 4));
  EXPECT_EQ(drive.ReadAt(1, 100, 3), std::string(3, '\0'));
  EXPECT_EQ(drive.ReadAt(1, 0, 0), "");
  drive.Close(1);
}

TEST_F(DriveFilesTest, BinaryOpenCreatesAMissingFileEmpty) {
  drive.Open(1, "c:\\compiler\\zz.wav", FileMode::kBinary);
  // The zeros exist only in the result: reading past the end must not make the file longer, as its
  // size of 0 shows below.
  EXPECT_EQ(drive.ReadAt(1, 0, 4), std::string(4, '\0'));
  drive.Close(1);
  EXPECT_TRUE(temp.Exists("compiler/zz.wav"));
  EXPECT_EQ(fs::file_size(temp.root() / "compiler/zz.wav"), 0u);
}

TEST_F(DriveFilesTest, InputReadsEveryByteAcrossBufferRefills) {
  std::string bytes;
  // 7 has no factor in common with 256, so any 256 bytes in a row hold every byte value, zero and
  // line ends among them.
  for (int i = 0; i < 200000; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
  temp.Write("big.dat", bytes);
  temp.Write("empty.dat", "");
  drive.Open(1, "big.dat", FileMode::kInput);
  std::string read;
  while (!drive.AtEnd(1)) {
    // An int, so that the byte 255 and the -1 given at the end of the file stay distinct. Peeking
    // doesn't move on, so the ReadByte after it has to give the same byte.
    int peeked = drive.PeekByte(1);
    ASSERT_EQ(drive.ReadByte(1), peeked);
    read.push_back(static_cast<char>(peeked));
  }
  EXPECT_EQ(drive.PeekByte(1), -1);
  EXPECT_EQ(drive.ReadByte(1), -1);
  EXPECT_EQ(read, bytes);
  drive.Open(2, "empty.dat", FileMode::kInput);
  EXPECT_TRUE(drive.AtEnd(2));
}

// Reading by byte and in bulk of every size, small and past the read-ahead, in turns:
// each goes on where the other stopped.
TEST_F(DriveFilesTest, BulkReadsGoOnWhereByteReadsStopped) {
  std::string bytes;
  // The pattern repeats every 251 bytes, which doesn't line up with a buffer of a power-of-two
  // size, so a lost or repeated block would show in the comparison.
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(i * 13 % 251));
  temp.Write("big.dat", bytes);
  drive.Open(1, "big.dat", FileMode::kInput);
  std::string read;
  std::vector<char> into(256 * 1024);
  // These rounds take at most 262162 of the 300000 bytes, so none of them meets the end of the
  // file and each bulk read has to bring something. It may bring less than asked for, which is why
  // only the bytes counted in got are kept.
  for (const std::size_t size : {std::size_t{1}, std::size_t{10}, into.size(), std::size_t{3}}) {
    read.push_back(static_cast<char>(drive.ReadByte(1)));
    const std::size_t got = drive.ReadText(1, std::span(into).first(size));
    EXPECT_GT(got, 0u);
    read.append(into.data(), got);
  }
  while (const std::size_t got = drive.ReadText(1, into)) read.append(into.data(), got);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(drive.ReadByte(1), -1);
  // At the end a bulk read gives 0 and a byte read -1; neither raises an error.
  EXPECT_EQ(drive.ReadText(1, into), 0u);
}

TEST_F(DriveFilesTest, FreeFileGivesTheLowestFreeChannelUpTo255) {
  for (int channel = 1; channel <= 255; ++channel) {
    ASSERT_EQ(drive.FreeFile(), channel);
    // Takes the channel just offered, so the next FreeFile has to offer the one after it. The same
    // file may be open for input on all 255 channels at once.
    drive.Open(channel, "c:\\compiler\\old.dat", FileMode::kInput);
  }
  EXPECT_EQ(DosErrorOf([&] { drive.FreeFile(); }), 67);
  drive.Close(100);
  // The only gap is 100, so it is found again even though higher channels are still open.
  EXPECT_EQ(drive.FreeFile(), 100);
}

}  // namespace
}  // namespace votri
