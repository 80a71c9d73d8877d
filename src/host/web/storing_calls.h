#pragma once
// Drive C: in a browser lives in memory; what the program writes is also kept in the
// browser's storage, so that it is there after a reload. These system calls keep each file
// written at the moment it takes its place: a new file before it replaces the old one, an
// appended file when it is closed. Storage that is full or refused fails that call as a full
// disk does (ENOSPC), and the old file stays as it was, in memory and in the storage.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "host/dos/system_calls.h"

namespace votri {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // Keeps the bytes as the file of that name ("compiler/notes.dat", relative to the drive's
  // root); false when the storage is full or refused.
  virtual bool Keep(const std::string& name, std::span<const char> bytes) = 0;
};

class StoringCalls : public SystemCalls {
 public:
  StoringCalls(std::filesystem::path root, std::shared_ptr<FileStore> store);

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Write(int fd, const void* bytes, std::size_t count) override;
  int Close(int fd) override;
  int Rename(const char* from, const char* to) override;

 private:
  struct Written {
    std::filesystem::path path;
    off_t sizeAtOpen = 0;
    bool changed = false;
  };

  // Keeps the file's bytes (read from contents) under target's name; sets errno to ENOSPC
  // and returns false when the store refuses them.
  bool Keep(const std::filesystem::path& target, const std::filesystem::path& contents);

  std::filesystem::path root_;
  std::shared_ptr<FileStore> store_;
  std::map<int, Written> appended_;  // files written in place, by descriptor
};

}  // namespace votri
