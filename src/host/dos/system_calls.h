#pragma once
// The few system calls the drive makes on file contents, behind one replaceable object so
// that tests can make them fail (a full disk, a refused permission, an I/O error) without
// a real disk in that state. Each call returns what the system call returns (-1 with
// errno set on failure) and is repeated when a signal interrupted it.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <memory>

namespace votri {

// Opens inside, a path relative to root, so that no symbolic link on the way (one swapped
// in since the path was checked) can lead out of root: such a link fails with EACCES.
// openat2 with RESOLVE_BENEATH where the kernel has it, else OpenBeneathByWalk.
int OpenBeneath(const std::filesystem::path& root, const std::filesystem::path& inside,
                int flags, mode_t mode);
// The same by a walk of the path's components from root, each opened without following a
// symbolic link: any link on the way fails with EACCES.
int OpenBeneathByWalk(const std::filesystem::path& root, const std::filesystem::path& inside,
                      int flags, mode_t mode);

class SystemCalls {
 public:
  virtual ~SystemCalls() = default;

  // From then on Open, Rename and Remove take only paths below root (else EACCES), and
  // reach them from root down as OpenBeneath does.
  void ConfineTo(const std::filesystem::path& root) { root_ = root; }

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

 private:
  std::filesystem::path Inside(const char* path) const;
  int OpenParent(const std::filesystem::path& inside) const;

  std::filesystem::path root_;  // empty when not confined
};

// The system calls of drive C: at root in this build: Linux's own; in a browser page, ones
// that also keep what is written in the browser's storage.
std::shared_ptr<SystemCalls> DriveSystemCalls(const std::filesystem::path& root);

}  // namespace votri
