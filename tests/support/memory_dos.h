#pragma once
// An in-memory DOS for tests: files are byte strings keyed by their upper-cased DOS path,
// folders are a set of such paths, and the errors are those the real drive gives.
#include <map>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "runtime/dos.h"

namespace votri::testing {

class MemoryDos : public Dos {
 public:
  MemoryDos();

  // Test set-up and inspection; paths are DOS paths such as c:\compiler\a.dat.
  void AddFolder(const std::string& dosPath);
  void RemoveFolder(const std::string& dosPath);
  void SetFile(const std::string& dosPath, std::string bytes);
  std::optional<std::string> File(const std::string& dosPath) const;
  // Writes fail with this error number from the given byte on (61 for a full disk).
  void FailWritesAfter(std::size_t bytes, int number);
  std::map<std::string, std::string> environment;
  double time = 0.0;

  void ChangeDirectory(const std::string& dosPath) override;
  int FreeFile() override;
  void Open(int channel, const std::string& dosPath, FileMode mode) override;
  void Close(int channel) override;
  void Discard(int channel) override;
  void CloseAll() override;
  bool IsOpen(int channel) const override;
  void KeepFromOutput(const std::string& dosPath) override;
  bool AtEnd(int channel) override;
  int PeekByte(int channel) override;
  int ReadByte(int channel) override;
  std::size_t ReadText(int channel, std::span<char> into) override;
  void Write(int channel, std::string_view bytes) override;
  std::string ReadAt(int channel, std::int64_t offset, std::size_t count) override;
  std::int64_t Length(int channel) override;
  std::string Environment(const std::string& name) override;
  double TimeOfDay() override { return time; }

 private:
  struct Channel {
    std::string path;
    FileMode mode;
    std::string pending;  // an Output file's bytes until it is closed
    std::size_t position = 0;
    const std::string* contents = nullptr;  // Input: the file read, found once at the open
  };
  std::string Resolve(const std::string& dosPath) const;
  static std::string Parent(const std::string& path);
  Channel& Opened(int channel);

  std::map<std::string, std::string> files_;
  std::set<std::string> folders_;
  std::vector<std::string> keptFromOutput_;
  std::map<int, Channel> channels_;
  std::string current_ = "C:";
  std::size_t writeBudget_ = SIZE_MAX;
  int writeError_ = 0;
};

}  // namespace votri::testing
