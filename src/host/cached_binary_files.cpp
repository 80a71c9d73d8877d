/*
 * Serves binary reads from whole-file copies in memory. The first open of a name reads it through
 * the drive, closes the drive's channel again and points the channel's slot in open_ at the copy.
 * ReadAt, Length and Close look at that slot first, and an empty slot sends the call to the drive
 * beneath.
 */
#include "host/cached_binary_files.h"

#include <algorithm>

#include "runtime/error_numbers.h"

namespace votri {

void CachedBinaryFiles::ChangeDirectory(const std::string& dosPath) {
  drive_.ChangeDirectory(dosPath);
  copies_.clear();
}

// A channel reading a copy is in use, though the drive beneath knows nothing of it.
int CachedBinaryFiles::FreeFile() {
  const int channel = drive_.FreeFile();  // 67 when the drive has none
  // The drive closed its channel after loading, so it may offer one that reads a copy; the search
  // then takes the lowest number free on both sides.
  if (CopyOn(channel) == nullptr) return channel;
  for (int next = 1; next <= kChannels; ++next)
    if (!IsOpen(next)) return next;
  throw DosError(kTooManyFiles);
}

void CachedBinaryFiles::Open(int channel, const std::string& dosPath, FileMode mode) {
  if (mode != FileMode::kBinary || !IsChannel(channel)) {
    drive_.Open(channel, dosPath, mode);
    return;
  }
  auto copy = copies_.find(dosPath);
  if (copy == copies_.end()) {
    drive_.Open(channel, dosPath, mode);
    std::string bytes;
    try {
      bytes = drive_.ReadAt(channel, 0, static_cast<std::size_t>(drive_.Length(channel)));
    } catch (const DosError&) {
      // A failed read frees the channel and stores no copy, so the next open tries the drive
      // again.
      drive_.Close(channel);
      throw;
    }
    drive_.Close(channel);
    // An unordered_map keeps its elements in place as it grows, so pointers held by other channels
    // survive this insertion.
    copy = copies_.emplace(dosPath, std::move(bytes)).first;
  }
  open_[static_cast<std::size_t>(channel)] = &copy->second;
}

void CachedBinaryFiles::Close(int channel) {
  if (CopyOn(channel) == nullptr) {
    drive_.Close(channel);
  } else {
    open_[static_cast<std::size_t>(channel)] = nullptr;
  }
}

void CachedBinaryFiles::CloseAll() {
  // The channels let go of their copies, but the copies stay for later opens.
  open_.fill(nullptr);
  drive_.CloseAll();
}

bool CachedBinaryFiles::IsOpen(int channel) const {
  return CopyOn(channel) != nullptr || drive_.IsOpen(channel);
}

const std::string* CachedBinaryFiles::CopyOn(int channel) const {
  return IsChannel(channel) ? open_[static_cast<std::size_t>(channel)] : nullptr;
}

std::string CachedBinaryFiles::ReadAt(int channel, std::int64_t offset, std::size_t count) {
  const std::string* copy = CopyOn(channel);
  if (copy == nullptr) return drive_.ReadAt(channel, offset, count);
  if (offset < 0) throw DosError(kBadRecordNumber);
  // Bytes past the end read as zero, as from the drive.
  std::string bytes(count, '\0');
  // With a 10-byte copy, offset 8 and count 4 give two file bytes and two zeros.
  if (offset >= 0 && static_cast<std::size_t>(offset) < copy->size()) {
    const std::size_t from = static_cast<std::size_t>(offset);
    std::copy_n(copy->begin() + static_cast<std::ptrdiff_t>(from), std::min(count, copy->size() - from),
                bytes.begin());
  }
  return bytes;
}

std::int64_t CachedBinaryFiles::Length(int channel) {
  const std::string* copy = CopyOn(channel);
  return copy == nullptr ? drive_.Length(channel) : static_cast<std::int64_t>(copy->size());
}

}  // namespace votri
