#include "host/dos/drive_fill.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "host/dos/temp_names.h"

namespace fs = std::filesystem;

namespace votri {
namespace {

// Marks a drive filled whole; a drive without it was begun by an older version.
constexpr const char* kFilledMark = ".votri-filled";
constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr mode_t kNewFileMode = 0666;    // narrowed by the umask
constexpr mode_t kNewFolderMode = 0777;  // narrowed by the umask

struct FillError {
  std::error_code error;
};

[[noreturn]] void Throw(int error) { throw FillError{std::error_code(error, std::generic_category())}; }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

int Checked(int result) {
  if (result < 0) Throw(errno);
  return result;
}

// Closes the descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failure to write out is seen.
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    Checked(close(fd));
  }

 private:
  int fd_;
};

void CopyBytes(int from, int to) {
  char block[kCopyBlock];
  for (;;) {
    const ssize_t got = read(from, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (Checked(static_cast<int>(got)) == 0) return;
    for (ssize_t put = 0; put < got;) {
      const ssize_t wrote = write(to, block + put, static_cast<std::size_t>(got - put));
      if (wrote < 0 && errno == EINTR) continue;
      Checked(static_cast<int>(wrote));
      put += wrote;
    }
  }
}

// Where the file system has no hard links (EPERM; EMLINK in a JavaScript engine's), the copy
// is renamed into place instead, unless a file stands there already.
void PutInPlaceWithoutLink(const fs::path& temp, const fs::path& to) {
  if (errno != EPERM && errno != EMLINK) Throw(errno);
  struct stat info {};
  if (lstat(to.c_str(), &info) == 0) return;
  if (errno != ENOENT || rename(temp.c_str(), to.c_str()) != 0) Throw(errno);
}

// Copies a file to a temporary name beside to, then links it into place, so that to is
// never seen half written, and a file already there (another run's, the user's) is kept.
void CopyNewFile(const fs::path& from, const fs::path& to) {
  Descriptor in(Checked(open(from.c_str(), O_RDONLY | O_CLOEXEC)));
  const fs::path temp = to.parent_path() / TempName("copy");
  unlink(temp.c_str());  // left by a process of this number that is gone
  Descriptor out(Checked(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              kNewFileMode)));
  try {
    CopyBytes(in.get(), out.get());
    out.Close();
    if (link(temp.c_str(), to.c_str()) != 0 && errno != EEXIST) PutInPlaceWithoutLink(temp, to);
  } catch (const FillError&) {
    unlink(temp.c_str());
    throw;
  }
  unlink(temp.c_str());
}

// Copies what from holds and to lacks, folder by folder; names are matched without regard
// to case. Only files and folders are copied.
void CopyMissing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  for (fs::directory_iterator it(from, error), end; it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const fs::file_status status = it->status(error);
    if (error) Throw(error.value());
    const std::optional<fs::path> there = FindEntryIgnoringCase(to, name);
    if (fs::is_directory(status)) {
      const fs::path folder = there.value_or(to / name);
      if (!there && mkdir(folder.c_str(), kNewFolderMode) != 0 && errno != EEXIST) Throw(errno);
      if (fs::is_directory(folder)) CopyMissing(it->path(), folder);
    } else if (!fs::is_regular_file(status)) {
      Throw(ENOTSUP);
    } else if (!there) {
      CopyNewFile(it->path(), to / name);
    }
  }
  if (error) Throw(error.value());
}

void Mark(const fs::path& drive) {
  Descriptor(Checked(open((drive / kFilledMark).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC,
                          kNewFileMode)))
      .Close();
}

// A new folder of this process beside the ones it stands in for.
fs::path MakeTempFolder(const fs::path& parent) {
  for (int attempt = 0;; ++attempt) {
    fs::path folder = parent / TempName("fill-" + std::to_string(attempt));
    if (mkdir(folder.c_str(), kNewFolderMode) == 0) return folder;
    if (errno != EEXIST) Throw(errno);
  }
}

// A fill killed part way leaves its temporary folder; the next fill removes those whose
// process is gone.
void RemoveEndedFills(const fs::path& parent) {
  std::error_code error;
  for (fs::directory_iterator it(parent, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (LeftByEndedProcess(it->path().filename().native()) && it->is_directory(ignored)) {
      fs::remove_all(it->path(), ignored);
    }
  }
}

// Fills a temporary folder beside target with fill, then renames it to target; false when
// another run's target came first. Nothing is left behind when it fails.
template <typename Fill>
bool PutInPlace(const fs::path& target, Fill fill) {
  RemoveEndedFills(target.parent_path());
  const fs::path temp = MakeTempFolder(target.parent_path());
  std::error_code ignored;
  try {
    fill(temp);
    if (rename(temp.c_str(), target.c_str()) == 0) return true;
    const int error = errno;
    if (!fs::is_directory(target, ignored) || (error != EEXIST && error != ENOTEMPTY)) {
      Throw(error);
    }
  } catch (const FillError&) {
    fs::remove_all(temp, ignored);
    throw;
  }
  fs::remove_all(temp, ignored);
  return false;
}

[[noreturn]] void Report(const std::string& what, const fs::path& path, std::error_code error) {
  throw std::runtime_error(what + " " + path.string() + ": " + error.message());
}

}  // namespace

std::optional<fs::path> FindEntryIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code error;
  const std::string wanted = Lower(name);
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (Lower(entry.path().filename().string()) == wanted) return entry.path();
  return std::nullopt;
}

void FillNewDrive(const fs::path& folder, const fs::path& voiceBank) {
  std::error_code error;
  if (!fs::is_directory(voiceBank, error)) {
    throw std::runtime_error("cannot fill drive C: no voice bank at " + voiceBank.string());
  }
  if (!fs::create_directories(folder.parent_path(), error) && error) {
    Report("cannot create the drive C: folder", folder, error);
  }
  const std::optional<fs::path> compiler = FindEntryIgnoringCase(voiceBank, "compiler");
  try {
    PutInPlace(folder, [&](const fs::path& drive) {
      if (compiler) {
        Checked(mkdir((drive / compiler->filename()).c_str(), kNewFolderMode));
        CopyMissing(*compiler, drive / compiler->filename());
      }
      Mark(drive);
    });
  } catch (const FillError& failed) {
    Report("cannot fill the drive C: folder", folder, failed.error);
  }
}

void CompleteDrive(const fs::path& folder, const fs::path& voiceBank) {
  RemoveEndedFills(folder.parent_path());
  const std::optional<fs::path> compiler = FindEntryIgnoringCase(voiceBank, "compiler");
  if (!compiler) return;
  std::error_code error;
  try {
    if (const std::optional<fs::path> there = FindEntryIgnoringCase(folder, "compiler")) {
      if (fs::exists(folder / kFilledMark, error)) return;
      if (fs::is_directory(*there, error)) CopyMissing(*compiler, *there);
    } else {
      PutInPlace(folder / compiler->filename(),
                 [&](const fs::path& made) { CopyMissing(*compiler, made); });
    }
    Mark(folder);
  } catch (const FillError& failed) {
    Report("cannot fill the drive C: folder", folder, failed.error);
  }
}

}  // namespace votri
