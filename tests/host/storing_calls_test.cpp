#include "host/web/storing_calls.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "host/dos/drive.h"
#include "runtime/error_numbers.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

using testing::DosErrorOf;

// The browser's storage: what it keeps, and whether it refuses (full, or a private window).
struct MemoryStore : FileStore {
  bool Keep(const std::string& name, std::span<const char> bytes) override {
    ++attempts;
    if (full) return false;
    kept[name] = std::string(bytes.begin(), bytes.end());
    return true;
  }
  std::map<std::string, std::string> kept;
  int attempts = 0;
  bool full = false;
};

class StoringCallsTest : public ::testing::Test {
 protected:
  StoringCallsTest() {
    temp_.Write("compiler/Words.dat", "old words\r\n");
    temp_.Write("compiler/notes.dat", "old table\r\n");
  }
  void Save(const std::string& path, const std::string& text) {
    drive_.Open(1, path, FileMode::kOutput);
    drive_.Write(1, text);
    drive_.Close(1);
  }
  void Append(const std::string& path, const std::string& text) {
    drive_.Open(1, path, FileMode::kAppend);
    drive_.Write(1, text);
    drive_.Close(1);
  }

  testing::TempDrive temp_;
  std::shared_ptr<MemoryStore> store_ = std::make_shared<MemoryStore>();
  Drive drive_{temp_.root(), DriveSeams{.calls = std::make_shared<StoringCalls>(temp_.root(), store_)}};
};

TEST_F(StoringCallsTest, FilesAreKeptAsTheyTakeTheirPlace) {
  Save(R"(c:\compiler\NEW.dat)", "a table\r\n");
  Save(R"(c:\compiler\notes.dat)", "new table\r\n");
  Append(R"(c:\compiler\words.dat)", "taught\r\n");  // matched without regard to case
  EXPECT_EQ(store_->kept, (std::map<std::string, std::string>{
                              {"compiler/NEW.dat", "a table\r\n"},
                              {"compiler/notes.dat", "new table\r\n"},
                              {"compiler/Words.dat", "old words\r\ntaught\r\n"}}));
  EXPECT_EQ(temp_.Names("compiler"),
            (std::vector<std::string>{"NEW.dat", "Words.dat", "notes.dat"}));  // no temp file
}

// Reading, and an open for writing that writes nothing, keep nothing.
TEST_F(StoringCallsTest, FilesNotWrittenAreNotKept) {
  drive_.Open(1, R"(c:\compiler\notes.dat)", FileMode::kInput);
  drive_.Close(1);
  drive_.Open(1, R"(c:\compiler\Words.dat)", FileMode::kAppend);
  drive_.Close(1);
  drive_.Open(1, R"(c:\compiler\other.dat)", FileMode::kBinary);
  drive_.Close(1);
  EXPECT_EQ(store_->attempts, 0);
}

// Full or refused storage is a full disk; the old file stays as it was, and no part of the
// new one is left behind.
TEST_F(StoringCallsTest, StorageThatRefusesIsAFullDiskAndTheOldFileStays) {
  store_->full = true;
  EXPECT_EQ(DosErrorOf([&] { Save(R"(c:\compiler\notes.dat)", "new table\r\n"); }), kDiskFull);
  EXPECT_EQ(temp_.Read("compiler/notes.dat"), "old table\r\n");
  EXPECT_EQ(DosErrorOf([&] { Save(R"(c:\compiler\fresh.dat)", "a table\r\n"); }), kDiskFull);
  EXPECT_FALSE(temp_.Exists("compiler/fresh.dat"));
  EXPECT_EQ(DosErrorOf([&] { Append(R"(c:\compiler\Words.dat)", "taught\r\n"); }), kDiskFull);
  EXPECT_EQ(temp_.Read("compiler/Words.dat"), "old words\r\n");
  EXPECT_EQ(temp_.Names("compiler"), (std::vector<std::string>{"Words.dat", "notes.dat"}));
  EXPECT_TRUE(store_->kept.empty());

  store_->full = false;  // room again: the next save is kept
  Save(R"(c:\compiler\notes.dat)", "new table\r\n");
  EXPECT_EQ(store_->kept.at("compiler/notes.dat"), "new table\r\n");
}

}  // namespace
}  // namespace votri
