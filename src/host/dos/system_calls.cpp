#include "host/dos/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#if defined(__linux__)
#include <sys/syscall.h>
#if defined(SYS_openat2)
#include <linux/openat2.h>
#endif
#endif

namespace votri {
namespace {

// Repeats a call that a signal interrupted before it did anything.
template <typename Call>
auto RetryOnInterrupt(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

// The folder to open paths from: O_PATH where there is one, as it needs no permission to
// read the folder.
#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A link met on the way is a way out of the folder: refused as access is.
int RefusingLinks(int fd) {
  if (fd < 0 && (errno == ELOOP || errno == EXDEV)) errno = EACCES;
  return fd;
}

int OpenFolder(const std::filesystem::path& folder) {
  return RetryOnInterrupt([&] { return ::open(folder.c_str(), kFolderFlags); });
}

// Opens name in folder without following a link, and closes folder, keeping errno. A
// folder's name that is a link fails with ELOOP, as a file's does (with O_PATH it would
// say ENOTDIR).
int OpenAndClose(int folder, const char* name, int flags, mode_t mode) {
  const int fd = RetryOnInterrupt([&] { return ::openat(folder, name, flags | O_NOFOLLOW, mode); });
  int error = errno;
  struct stat info {};
  if (fd < 0 && error == ENOTDIR && ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode)) {
    error = ELOOP;
  }
  ::close(folder);
  errno = error;
  return fd;
}

#if defined(__linux__) && defined(SYS_openat2)
// -1 with errno ENOSYS when the kernel has no openat2.
int OpenBeneathByKernel(const std::filesystem::path& root, const std::filesystem::path& inside,
                        int flags, mode_t mode) {
  const int folder = OpenFolder(root);
  if (folder < 0) return -1;
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const int fd = RetryOnInterrupt([&] {
    return static_cast<int>(::syscall(SYS_openat2, folder, inside.c_str(), &how, sizeof how));
  });
  const int error = errno;
  ::close(folder);
  errno = error;
  return RefusingLinks(fd);
}
#endif

}  // namespace

int OpenBeneath(const std::filesystem::path& root, const std::filesystem::path& inside,
                int flags, mode_t mode) {
#if defined(__linux__) && defined(SYS_openat2)
  const int fd = OpenBeneathByKernel(root, inside, flags, mode);
  if (fd >= 0 || errno != ENOSYS) return fd;
#endif
  return OpenBeneathByWalk(root, inside, flags, mode);
}

int OpenBeneathByWalk(const std::filesystem::path& root, const std::filesystem::path& inside,
                      int flags, mode_t mode) {
  int folder = OpenFolder(root);
  if (folder < 0) return -1;
  const std::filesystem::path leaf = inside.filename();
  for (const std::filesystem::path& part : inside.parent_path()) {
    folder = RefusingLinks(OpenAndClose(folder, part.c_str(), kFolderFlags, 0));
    if (folder < 0) return -1;
  }
  return RefusingLinks(OpenAndClose(folder, leaf.c_str(), flags | O_CLOEXEC, mode));
}

// The path below the root; empty, with errno EACCES, for a path that is not below it.
std::filesystem::path SystemCalls::Inside(const char* path) const {
  std::filesystem::path inside = std::filesystem::path(path).lexically_relative(root_);
  if (inside.empty() || *inside.begin() == "..") {
    errno = EACCES;
    return {};
  }
  return inside;
}

// The folder holding the path, opened from the root down; -1 with errno set when it
// cannot be.
int SystemCalls::OpenParent(const std::filesystem::path& inside) const {
  const std::filesystem::path parent = inside.parent_path();
  return OpenBeneath(root_, parent.empty() ? "." : parent, kFolderFlags, 0);
}

int SystemCalls::Open(const char* path, int flags, mode_t mode) {
  if (root_.empty()) {
    return RetryOnInterrupt([&] { return ::open(path, flags | O_CLOEXEC, mode); });
  }
  const std::filesystem::path inside = Inside(path);
  return inside.empty() ? -1 : OpenBeneath(root_, inside, flags, mode);
}

ssize_t SystemCalls::Read(int fd, void* buffer, std::size_t count) {
  return RetryOnInterrupt([&] { return ::read(fd, buffer, count); });
}

ssize_t SystemCalls::ReadAt(int fd, void* buffer, std::size_t count, off_t offset) {
  return RetryOnInterrupt([&] { return ::pread(fd, buffer, count, offset); });
}

ssize_t SystemCalls::Write(int fd, const void* bytes, std::size_t count) {
  return RetryOnInterrupt([&] { return ::write(fd, bytes, count); });
}

int SystemCalls::Stat(int fd, struct stat* info) { return ::fstat(fd, info); }

int SystemCalls::Truncate(int fd, off_t length) {
  return RetryOnInterrupt([&] { return ::ftruncate(fd, length); });
}

int SystemCalls::Sync(int fd) {
  return RetryOnInterrupt([&] { return ::fsync(fd); });
}

// close is not repeated: after EINTR the descriptor is already released on Linux.
int SystemCalls::Close(int fd) { return ::close(fd); }

// Confined, both names are taken in their folder opened from the root down, so that a link
// swapped in for a folder cannot move or remove a file outside the drive.
int SystemCalls::Rename(const char* from, const char* to) {
  if (root_.empty()) return RetryOnInterrupt([&] { return std::rename(from, to); });
  const std::filesystem::path source = Inside(from);
  const std::filesystem::path target = Inside(to);
  if (source.empty() || target.empty()) return -1;
  const int sourceFolder = OpenParent(source);
  if (sourceFolder < 0) return -1;
  const int targetFolder = OpenParent(target);
  int result = -1;
  if (targetFolder >= 0) {
    result = RetryOnInterrupt([&] {
      return ::renameat(sourceFolder, source.filename().c_str(), targetFolder,
                        target.filename().c_str());
    });
  }
  const int error = errno;
  ::close(sourceFolder);
  if (targetFolder >= 0) ::close(targetFolder);
  errno = error;
  return result;
}

int SystemCalls::Remove(const char* path) {
  if (root_.empty()) return RetryOnInterrupt([&] { return ::unlink(path); });
  const std::filesystem::path inside = Inside(path);
  if (inside.empty()) return -1;
  const int folder = OpenParent(inside);
  if (folder < 0) return -1;
  const int result =
      RetryOnInterrupt([&] { return ::unlinkat(folder, inside.filename().c_str(), 0); });
  const int error = errno;
  ::close(folder);
  errno = error;
  return result;
}

}  // namespace votri
