#pragma once
// A drive whose files opened for binary reading are read once a run: the first open reads
// the whole file from the drive beneath, later opens of the same name read the copy. The
// say command plays its sound files through it, thousands of opens for a long text, each
// of which would otherwise look its path up and read it field by field. Everything else
// passes to the drive beneath.
#include <array>
#include <string>
#include <unordered_map>

#include "runtime/dos.h"

namespace votri {

class CachedBinaryFiles : public Dos {
 public:
  // The channels there are, as on the drive.
  static constexpr int kChannels = 255;

  explicit CachedBinaryFiles(Dos& drive) : drive_(drive) {}

  // Names are relative to the current directory: a change forgets the copies.
  void ChangeDirectory(const std::string& dosPath) override;
  int FreeFile() override;
  void Open(int channel, const std::string& dosPath, FileMode mode) override;
  void Close(int channel) override;
  void Discard(int channel) override { drive_.Discard(channel); }
  void CloseAll() override;
  bool IsOpen(int channel) const override;
  void KeepFromOutput(const std::string& dosPath) override { drive_.KeepFromOutput(dosPath); }
  bool AtEnd(int channel) override { return drive_.AtEnd(channel); }
  int PeekByte(int channel) override { return drive_.PeekByte(channel); }
  int ReadByte(int channel) override { return drive_.ReadByte(channel); }
  std::size_t ReadText(int channel, std::span<char> into) override {
    return drive_.ReadText(channel, into);
  }
  void Write(int channel, std::string_view bytes) override { drive_.Write(channel, bytes); }
  std::string ReadAt(int channel, std::int64_t offset, std::size_t count) override;
  std::int64_t Length(int channel) override;
  std::string Environment(const std::string& name) override { return drive_.Environment(name); }
  double TimeOfDay() override { return drive_.TimeOfDay(); }

 private:
  static bool IsChannel(int channel) { return channel >= 1 && channel <= kChannels; }
  const std::string* CopyOn(int channel) const;

  Dos& drive_;
  std::unordered_map<std::string, std::string> copies_;  // by name as opened
  // The copy each channel reads, by its number; none where the drive reads.
  std::array<const std::string*, kChannels + 1> open_{};
};

}  // namespace votri
