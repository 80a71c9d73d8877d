// Loading a large word list and speaking a phrase against it (sound file names recorded
// only, no playback).
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "runtime/read_field.h"
#include "host/dos/drive.h"
#include "speech/speech.h"
#include "support/console_fixture.h"
#include "support/files.h"
#include "support/memory_dos.h"
#include "support/recording_wave_player.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

constexpr int kEntries = 200000;
constexpr int kPhraseWords = 50;
const std::string kPath = "c:\\compiler\\Words.dat";

std::string EntryWord(int i) { return "word" + std::to_string(i); }

// kEntries entries in the program's two-line form, with the pause word last, so that
// every lookup of it passes the whole list in a plain scan.
std::string LargeWordsFile() {
  std::mt19937 random(1);
  const std::string codes = "aA12345bcdeEfgGhiIjklmnNoO67prsStTHuU89vwWz0";
  std::string file;
  for (int i = 1; i < kEntries; ++i) {
    std::string spelling;
    for (int n = 3 + static_cast<int>(random() % 8); n > 0; --n)
      spelling += codes[random() % codes.size()];
    file += EntryWord(i) + "\r\n" + spelling + "\r\n";
  }
  return file + "[LONGPAUSE]\r\n0\r\n";
}

// One text file served from memory with nothing else behind it, so that the figure is the
// load itself rather than the cost of a test drive's bookkeeping.
class OneFileDos : public Dos {
 public:
  explicit OneFileDos(std::string bytes) : bytes_(std::move(bytes)) {}
  void ChangeDirectory(const std::string&) override {}
  int FreeFile() override { return 1; }
  void Open(int, const std::string&, FileMode) override { position_ = 0; }
  void Close(int) override {}
  void Discard(int) override {}
  void CloseAll() override {}
  bool IsOpen(int) const override { return true; }
  void KeepFromOutput(const std::string&) override {}
  bool AtEnd(int) override { return position_ >= bytes_.size(); }
  int PeekByte(int) override {
    return position_ < bytes_.size() ? static_cast<unsigned char>(bytes_[position_]) : -1;
  }
  int ReadByte(int channel) override {
    const int byte = PeekByte(channel);
    if (byte >= 0) ++position_;
    return byte;
  }
  std::size_t ReadText(int, std::span<char> into) override {
    const std::size_t count =
        std::string_view(bytes_).substr(position_).copy(into.data(), into.size());
    position_ += count;
    return count;
  }
  void Write(int, std::string_view) override {}
  std::string ReadAt(int, std::int64_t, std::size_t) override { return {}; }
  std::int64_t Length(int) override { return static_cast<std::int64_t>(bytes_.size()); }
  std::string Environment(const std::string&) override { return {}; }
  double TimeOfDay() override { return 0; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

template <typename TestDos>
void BM_LoadWordList(benchmark::State& state) {
  TestDos dos;
  for (auto _ : state) {
    WordList list = LoadWordList(dos, kPath);
    benchmark::DoNotOptimize(list);
  }
  state.SetLabel(std::to_string(kEntries) + " entries");
}

struct LargeMemoryDos : testing::MemoryDos {
  LargeMemoryDos() { SetFile(kPath, LargeWordsFile()); }
};
struct LargeOneFileDos : OneFileDos {
  LargeOneFileDos() : OneFileDos(LargeWordsFile()) {}
};
BENCHMARK(BM_LoadWordList<LargeOneFileDos>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWordList<LargeMemoryDos>)->Unit(benchmark::kMillisecond);

// The installed list, in its one-line form WORD,codes.
void BM_LoadInstalledWordList(benchmark::State& state) {
  OneFileDos dos(
      testing::FileBytes(std::filesystem::path(VOTRI_SOURCE_DIR) / "data/compiler/Words.dat"));
  int entries = 0;
  for (auto _ : state) {
    WordList list = LoadWordList(dos, kPath);
    entries = list.entries();
    benchmark::DoNotOptimize(list);
  }
  state.SetLabel(std::to_string(entries) + " entries");
}
BENCHMARK(BM_LoadInstalledWordList)->Unit(benchmark::kMillisecond);

// The program's own drive C: over a folder, as start-up reads the list.
void BM_LoadWordListFromDrive(benchmark::State& state) {
  testing::TempDrive folder;
  folder.Write("compiler/Words.dat", LargeWordsFile());
  Drive drive(folder.root());
  for (auto _ : state) {
    WordList list = LoadWordList(drive, kPath);
    benchmark::DoNotOptimize(list);
  }
  state.SetLabel(std::to_string(kEntries) + " entries");
}
BENCHMARK(BM_LoadWordListFromDrive)->Unit(benchmark::kMillisecond);

// The share of a load that is only reading the file's fields.
void BM_ReadFieldsOnly(benchmark::State& state) {
  LargeOneFileDos dos;
  for (auto _ : state) {
    dos.Open(kTableChannel, kPath, FileMode::kInput);
    while (!dos.AtEnd(kTableChannel))
      benchmark::DoNotOptimize(ReadField(dos, kTableChannel));
  }
}
BENCHMARK(BM_ReadFieldsOnly)->Unit(benchmark::kMillisecond);

void BM_SpeakFiftyWords(benchmark::State& state) {
  testing::MemoryDos dos;
  dos.SetFile(kPath, LargeWordsFile());
  testing::ConsoleFixture screen;
  testing::RecordingWavePlayer player;
  Speech speech(screen.console, dos, player);
  speech.LoadWordList(kPath);
  std::mt19937 random(2);
  std::string phrase;
  for (int i = 0; i < kPhraseWords; ++i)
    phrase += EntryWord(1 + static_cast<int>(random() % (kEntries - 1))) + " ";
  for (auto _ : state) {
    player.names.clear();
    std::string text = phrase;
    speech.Speak(text);
    benchmark::DoNotOptimize(player.names.data());
  }
  state.SetLabel(std::to_string(player.names.size()) + " sound files");
}
BENCHMARK(BM_SpeakFiftyWords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace votri
