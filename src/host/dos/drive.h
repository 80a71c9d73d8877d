#pragma once
// Drive C: on a Linux folder, with DOS file services on numbered channels, the DOS
// environment and the PC clock.
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/dos.h"
#include "host/dos/dos_clock.h"
#include "host/dos/drive_paths.h"
#include "host/dos/environment.h"
#include "host/dos/open_file.h"
#include "host/dos/system_calls.h"

namespace votri {

// What the drive takes from the system; tests replace any of them.
struct DriveSeams {
  EnvironmentLookup environment = LinuxEnvironment;
  std::shared_ptr<SystemCalls> calls = std::make_shared<SystemCalls>();
  std::function<double()> clock = LocalMidnightClock();  // seconds since midnight
};

class Drive : public Dos {
 public:
  // root stands for c:\, which is also the first current directory.
  explicit Drive(const std::filesystem::path& root, DriveSeams seams = {});
  // Closes every file still open, as CloseAll does, reporting nothing.
  ~Drive() override;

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
  double TimeOfDay() override;

  // The Linux folder that stands for c:\.
  const std::filesystem::path& root() const { return paths_.root(); }

 private:
  static constexpr int kChannels = 255;

  std::unique_ptr<OpenFile>& Slot(int channel);
  OpenFile& File(int channel);
  std::string NextTempName();
  // The file's path below the root in lower case, as DOS names match.
  std::string MatchName(const HostFile& file) const;
  void RemoveStaleTempFiles(const std::filesystem::path& folder);

  DrivePaths paths_;
  DriveSeams seams_;
  std::array<std::unique_ptr<OpenFile>, kChannels + 1> channels_;  // [0] unused
  unsigned tempFiles_ = 0;
  std::vector<std::string> keptFromOutput_;  // below the root, in lower case
};

}  // namespace votri
