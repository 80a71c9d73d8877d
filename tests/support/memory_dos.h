#pragma once
// DOS services over files held in memory, for tests that need no folder on disk. Files are
// byte strings keyed by their full DOS path in lower case ("c:\compiler\words.dat"); a
// file can be opened only in a directory that has been added. Errors carry the DOS
// numbers the program meets: 53 missing file, 76 missing directory, 55 channel in use,
// 52 channel not open or out of range, 54 writing a file opened for reading.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "host/dos/dos.h"

namespace votri::testing {

class MemoryDos : public Dos {
 public:
  // Starts with the directories c:\ and c:\compiler, and c:\ current.
  MemoryDos();

  // Adds a directory (its parents are not checked).
  void AddDirectory(std::string_view dosPath);
  // Puts a file in place; its directory is added too.
  void SetFile(std::string_view dosPath, std::string bytes);
  bool HasFile(std::string_view dosPath) const;
  // The file's bytes (the empty text when there is none).
  std::string File(std::string_view dosPath) const;
  void SetEnvironment(const std::string& name, std::string value);
  void SetTimeOfDay(double seconds) { time_ = seconds; }
  // The full lower-case key a DOS path names from the current directory.
  std::string Key(std::string_view dosPath) const;

  void ChangeDirectory(const std::string& dosPath) override;
  int FreeFile() override;
  void Open(int channel, const std::string& dosPath, FileMode mode) override;
  void Close(int channel) override;
  void Discard(int channel) override;
  void CloseAll() override;
  bool IsOpen(int channel) const override;
  bool AtEnd(int channel) override;
  int PeekByte(int channel) override;
  int ReadByte(int channel) override;
  void Write(int channel, std::string_view bytes) override;
  std::string ReadAt(int channel, std::int64_t offset, std::size_t count) override;
  std::string Environment(const std::string& name) override;
  double TimeOfDay() override { return time_; }

 private:
  struct Channel {
    std::string key;
    FileMode mode;
    std::size_t position = 0;
    std::string pending;  // what an Output file will hold when it is closed
  };
  Channel& Opened(int channel);
  std::string& Contents(const Channel& ch);
  static std::string DirectoryOf(const std::string& key);

  std::map<std::string, std::string> files_;
  std::set<std::string> directories_;
  std::map<int, Channel> channels_;
  std::map<std::string, std::string> environment_;
  std::string current_ = "c:";
  double time_ = 0;
};

}  // namespace votri::testing
