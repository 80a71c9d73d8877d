/*
 * Keeps a drive's files and folders in memory, under full upper-case paths, and reports failures
 * as numbered DosErrors. Each call resolves its path first, so case, slashes and the current
 * folder make no difference to which file is meant. An open channel carries the path, the mode and
 * the read position. Output gathers in the channel and replaces the file only at Close, while
 * appended bytes go into the file at once.
 */
#include "support/memory_dos.h"

#include <algorithm>

#include "runtime/text_case.h"

namespace votri::testing {

MemoryDos::MemoryDos() { folders_.insert("C:"); }

std::string MemoryDos::Resolve(const std::string& dosPath) const {
  std::string path = UpperCase(dosPath);
  std::replace(path.begin(), path.end(), '/', '\\');
  // A drive without a backslash counts from the root, not the current folder: "c:words.dat" gives
  // "C:\WORDS.DAT".
  if (path.size() >= 2 && path[1] == ':') {
    path = path.substr(0, 2) + (path.size() > 2 && path[2] == '\\' ? "" : "\\") + path.substr(2);
  } else {
    // With "C:" current, "compiler" becomes "C:\COMPILER". The root is kept as "C:", without its
    // backslash, which the trimming below ensures for "c:\" too.
    path = current_ + "\\" + path;
  }
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

std::string MemoryDos::Parent(const std::string& path) {
  const auto slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(0, slash);
}

void MemoryDos::AddFolder(const std::string& dosPath) {
  // Adds the missing parents as well, stopping at the two-character drive, whose parent is itself.
  for (std::string p = Resolve(dosPath); p.size() > 2; p = Parent(p)) folders_.insert(p);
}

// Files below stay stored, but opening them fails with 76 until the folder is added again.
void MemoryDos::RemoveFolder(const std::string& dosPath) { folders_.erase(Resolve(dosPath)); }

void MemoryDos::SetFile(const std::string& dosPath, std::string bytes) {
  const std::string path = Resolve(dosPath);
  AddFolder(Parent(path));
  files_[path] = std::move(bytes);
}

std::optional<std::string> MemoryDos::File(const std::string& dosPath) const {
  auto it = files_.find(Resolve(dosPath));
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

// The budget is shared by all channels and counts down over successive writes.
void MemoryDos::FailWritesAfter(std::size_t bytes, int number) {
  writeBudget_ = bytes;
  writeError_ = number;
}

void MemoryDos::ChangeDirectory(const std::string& dosPath) {
  const std::string path = Resolve(dosPath);
  if (!folders_.count(path)) throw DosError(76);
  current_ = path;
}

// The number is not reserved: until it is opened, a second call returns the same one.
int MemoryDos::FreeFile() {
  int channel = 1;
  while (channels_.count(channel)) ++channel;
  return channel;
}

// The order of the checks decides which error is seen: with both the folder and the file missing,
// it is 76 and not 53.
void MemoryDos::Open(int channel, const std::string& dosPath, FileMode mode) {
  if (channels_.count(channel)) throw DosError(55);
  const std::string path = Resolve(dosPath);
  if (!folders_.count(Parent(path))) throw DosError(76);
  if (mode == FileMode::kOutput && std::ranges::count(keptFromOutput_, path) > 0) {
    throw DosError(75);
  }
  const bool exists = files_.count(path) > 0;
  if (mode == FileMode::kInput && !exists) throw DosError(53);
  if ((mode == FileMode::kAppend || mode == FileMode::kBinary) && !exists) files_[path] = "";
  // The contents pointer serves input reads only, and input requires an existing file, so it may
  // be null in the other modes.
  channels_[channel] = Channel{path, mode, "", 0, exists ? &files_.at(path) : nullptr};
}

MemoryDos::Channel& MemoryDos::Opened(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) throw DosError(52);
  return it->second;
}

void MemoryDos::Close(int channel) {
  Channel& c = Opened(channel);
  if (c.mode == FileMode::kOutput) files_[c.path] = c.pending;
  channels_.erase(channel);
}

// Pending output is dropped and the old file stays as it was; bytes already appended remain.
void MemoryDos::Discard(int channel) {
  Opened(channel);
  channels_.erase(channel);
}

void MemoryDos::CloseAll() {
  // Both branches erase the entry, so the first one is fetched anew each time. Unfinished output
  // is dropped here, unlike in Close.
  while (!channels_.empty()) {
    const auto& [channel, file] = *channels_.begin();
    if (file.mode == FileMode::kOutput) {
      Discard(channel);
    } else {
      Close(channel);
    }
  }
}

void MemoryDos::KeepFromOutput(const std::string& dosPath) {
  keptFromOutput_.push_back(Resolve(dosPath));
}

bool MemoryDos::IsOpen(int channel) const { return channels_.count(channel) > 0; }

bool MemoryDos::AtEnd(int channel) {
  Channel& c = Opened(channel);
  if (c.mode != FileMode::kInput) throw DosError(54);
  return c.position >= c.contents->size();
}

int MemoryDos::PeekByte(int channel) {
  Channel& c = Opened(channel);
  if (AtEnd(channel)) return -1;
  // Read as unsigned, so that byte 255 is not mistaken for the -1 that marks the end.
  return static_cast<unsigned char>((*c.contents)[c.position]);
}

int MemoryDos::ReadByte(int channel) {
  Channel& c = Opened(channel);
  const int b = PeekByte(channel);
  if (b >= 0) ++c.position;
  return b;
}

std::size_t MemoryDos::ReadText(int channel, std::span<char> into) {
  if (AtEnd(channel)) return 0;
  Channel& c = Opened(channel);
  const std::string_view rest = std::string_view(files_[c.path]).substr(c.position);
  const std::size_t count = rest.copy(into.data(), into.size());
  c.position += count;
  return count;
}

void MemoryDos::Write(int channel, std::string_view bytes) {
  Channel& c = Opened(channel);
  if (c.mode == FileMode::kInput || c.mode == FileMode::kBinary) throw DosError(54);
  std::string& target = c.mode == FileMode::kOutput ? c.pending : files_[c.path];
  // With 5 bytes left, an output write of 8 keeps the first 5 and then throws; an append of 8
  // throws before storing any and leaves the budget at 5.
  const std::size_t room = std::min(writeBudget_, bytes.size());
  // An append that does not fit adds nothing, as on the drive.
  if (room < bytes.size() && c.mode == FileMode::kAppend) throw DosError(writeError_);
  target.append(bytes.substr(0, room));
  writeBudget_ -= room;
  if (room < bytes.size()) throw DosError(writeError_);
}

std::string MemoryDos::ReadAt(int channel, std::int64_t offset, std::size_t count) {
  Channel& c = Opened(channel);
  if (c.mode != FileMode::kBinary) throw DosError(54);
  const std::string& bytes = files_[c.path];
  // Places outside the file read as zero bytes: 4 bytes from offset 4 of a 6-byte file are its
  // last two and two zeros.
  std::string out(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(offset) + i;
    // The sign is tested on the offset itself, because offset -1 plus 1 would wrap round to the
    // file's first byte.
    if (offset >= 0 && at < bytes.size()) out[i] = bytes[at];
  }
  return out;
}

std::int64_t MemoryDos::Length(int channel) {
  return static_cast<std::int64_t>(files_[Opened(channel).path].size());
}

std::string MemoryDos::Environment(const std::string& name) {
  auto it = environment.find(name);
  return it == environment.end() ? std::string() : it->second;
}

}  // namespace votri::testing
