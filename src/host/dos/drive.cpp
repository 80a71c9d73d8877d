#include "host/dos/drive.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "host/dos/temp_names.h"
#include "runtime/error_numbers.h"

namespace votri {

// Files are opened from the root down, so that a link swapped in after a path was checked
// cannot lead out of the drive.
Drive::Drive(const std::filesystem::path& root, DriveSeams seams)
    : paths_(root), seams_(std::move(seams)) {
  seams_.calls->ConfineTo(paths_.root());
}

Drive::~Drive() {
  try {
    CloseAll();
  } catch (const DosError&) {
    // Nobody is left to tell; the old file of a failed Output stays as it was.
  }
}

void Drive::ChangeDirectory(const std::string& dosPath) { paths_.ChangeDirectory(dosPath); }

std::unique_ptr<OpenFile>& Drive::Slot(int channel) {
  if (channel < 1 || channel > kChannels) throw DosError(kBadFileNumber);
  return channels_[static_cast<std::size_t>(channel)];
}

OpenFile& Drive::File(int channel) {
  std::unique_ptr<OpenFile>& file = Slot(channel);
  if (!file) throw DosError(kBadFileNumber);
  return *file;
}

int Drive::FreeFile() {
  for (int channel = 1; channel <= kChannels; ++channel) {
    if (!channels_[static_cast<std::size_t>(channel)]) return channel;
  }
  throw DosError(kTooManyFiles);
}

void Drive::Open(int channel, const std::string& dosPath, FileMode mode) {
  std::unique_ptr<OpenFile>& slot = Slot(channel);
  if (slot) throw DosError(kFileAlreadyOpen);
  const HostFile file = paths_.File(dosPath);
  if (mode == FileMode::kOutput && std::count(keptFromOutput_.begin(), keptFromOutput_.end(), MatchName(file)) > 0) {
    throw DosError(kPathFileAccess);
  }
  if (mode == FileMode::kOutput) RemoveStaleTempFiles(file.path.parent_path());
  slot = std::make_unique<OpenFile>(*seams_.calls, file, mode, NextTempName());
}

// A name that cannot be resolved now (its folder is missing) names no file to keep.
void Drive::KeepFromOutput(const std::string& dosPath) {
  try {
    keptFromOutput_.push_back(MatchName(paths_.File(dosPath)));
  } catch (const DosError&) {
  }
}

std::string Drive::MatchName(const HostFile& file) const {
  std::string name = file.path.lexically_relative(paths_.root()).generic_string();
  std::transform(name.begin(), name.end(), name.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  });
  return name;
}

// A SAVE cut short (kill -9, a power cut) leaves its temporary file behind; the next SAVE in
// the folder removes those whose process is gone. A file of a live process, this one's
// included, may still be written, and is kept.
void Drive::RemoveStaleTempFiles(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    std::error_code statError;
    if (LeftByEndedProcess(it->path().filename().native()) && it->is_regular_file(statError)) {
      seams_.calls->Remove(it->path().c_str());
    }
  }
}

std::string Drive::NextTempName() {
  return std::string(kTempPrefix) + std::to_string(getpid()) + "-" + std::to_string(++tempFiles_);
}

void Drive::Close(int channel) {
  if (std::unique_ptr<OpenFile> file = std::exchange(Slot(channel), nullptr)) file->Close();
}

void Drive::Discard(int channel) { Slot(channel).reset(); }

// Closes every channel, also after one fails; the first failure is reported. An Output file
// still open is one whose SAVE did not finish (an exit, a signal, an error on the way): it
// is dropped, and the old file stays as it was.
void Drive::CloseAll() {
  int failed = 0;
  for (int channel = 1; channel <= kChannels; ++channel) {
    try {
      const std::unique_ptr<OpenFile>& file = Slot(channel);
      if (file && file->mode() == FileMode::kOutput) {
        Discard(channel);
      } else {
        Close(channel);
      }
    } catch (const DosError& error) {
      if (failed == 0) failed = error.number();
    }
  }
  if (failed != 0) throw DosError(failed);
}

bool Drive::IsOpen(int channel) const {
  return channel >= 1 && channel <= kChannels && channels_[static_cast<std::size_t>(channel)];
}

bool Drive::AtEnd(int channel) { return File(channel).AtEnd(); }

int Drive::PeekByte(int channel) { return File(channel).PeekByte(); }

int Drive::ReadByte(int channel) { return File(channel).ReadByte(); }

std::size_t Drive::ReadText(int channel, std::span<char> into) {
  return File(channel).ReadText(into);
}

void Drive::Write(int channel, std::string_view bytes) { File(channel).Write(bytes); }

std::string Drive::ReadAt(int channel, std::int64_t offset, std::size_t count) {
  return File(channel).ReadAt(offset, count);
}

std::int64_t Drive::Length(int channel) { return File(channel).Length(); }

std::string Drive::Environment(const std::string& name) {
  return DosEnvironmentValue(seams_.environment, name);
}

double Drive::TimeOfDay() { return QuantiseToClockTick(seams_.clock()); }

}  // namespace votri
