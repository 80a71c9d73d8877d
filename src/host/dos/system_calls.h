#pragma once
// The few system calls the drive makes on file contents, behind one replaceable object so
// that tests can make them fail (a full disk, a refused permission, an I/O error) without
// a real disk in that state. Each call returns what the system call returns (-1 with
// errno set on failure) and is repeated when a signal interrupted it.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace votri {

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Read(int fd, void* buffer, std::size_t count);
  virtual ssize_t ReadAt(int fd, void* buffer, std::size_t count, off_t offset);
  virtual ssize_t Write(int fd, const void* bytes, std::size_t count);
  virtual int Stat(int fd, struct stat* info);
  virtual int Truncate(int fd, off_t length);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Remove(const char* path);
};

}  // namespace votri
