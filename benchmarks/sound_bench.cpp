// Playback through the emulated PC: a 40-word phrase in real time on the audio device
// (wall time against the length of its sound, CPU time of the whole process), sound files
// per second without sound, the sample count of a captured phrase, and the share of a core
// the reset wait takes when no card answers.
//
// Here without a sound device, run the first with SDL's disk driver:
//   SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null build/benchmarks/bench_sound
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/console.h"
#include "host/pc/make_pc.h"
#include "runtime/screen.h"
#include "sound/sound_card.h"
#include "support/files.h"
#include "support/memory_dos.h"
#include "support/wave_file.h"

namespace votri {
namespace {

class NoKeyboard : public Keyboard {
 public:
  std::string WaitKey() override { return "x"; }
  std::string PollKey() override { return ""; }
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds) override {
    return std::nullopt;
  }
};

// An 8-bit mono sound file at 11025 samples a second: a tone that fades in and out.
std::string SoundFile(std::size_t samples, double pitch) {
  std::string data(samples, '\x80');
  for (std::size_t i = 0; i < samples; ++i) {
    double fade = std::sin(M_PI * static_cast<double>(i) / static_cast<double>(samples));
    data[i] = static_cast<char>(128 + std::lround(90 * fade * std::sin(pitch * i)));
  }
  testing::WaveFile wave;
  wave.samples = data;
  return wave.Bytes();
}

// A voice bank of 26 sound codes of 0.1 s to 0.9 s (some longer than one block) and a
// pause, and a phrase of 40 words of two to four codes, each followed by the pause.
struct Phrase {
  Phrase() {
    for (int code = 0; code < 26; ++code) {
      std::size_t samples = 1100 + static_cast<std::size_t>(code * 367 % 8800);
      dos.SetFile(Name(code), SoundFile(samples, 0.2 + 0.02 * code));
      lengths.push_back(samples);
    }
    dos.SetFile("pause.wav", SoundFile(1500, 0));
    for (int word = 0; word < 40; ++word) {
      for (int c = 0; c < 2 + word % 3; ++c) files.push_back(Name((word * 7 + c * 5) % 26));
      files.push_back("pause.wav");
    }
  }
  static std::string Name(int code) { return std::string("c") + char('A' + code) + ".wav"; }
  std::size_t DataBytes() const {
    std::size_t total = 0;
    for (const std::string& f : files) {
      total += f == "pause.wav" ? 1500 : lengths[static_cast<std::size_t>(f[1] - 'A')];
    }
    return total;
  }

  testing::MemoryDos dos;
  std::vector<std::size_t> lengths;
  std::vector<std::string> files;
};

struct Program {
  explicit Program(PcOptions options, testing::MemoryDos& dos)
      : pc(MakePc(WithWait(std::move(options)))), card(console, dos, *pc) {
    dos.environment["BLASTER"] = "A220 I5 D1 T4";
    card.SetSoundBase(card.GetBlasterPort());
  }
  // The host's wait, on the audio output's ready descriptor alone.
  PcOptions WithWait(PcOptions options) {
    options.wait = [this](SoundOutput::Clock::time_point) {
      pollfd ready{pc->audioReadyFd(), POLLIN, 0};
      if (poll(&ready, 1, 1000) == 1) pc->ServeAudio();
    };
    return options;
  }

  Screen screen;
  NoKeyboard keyboard;
  Console console{screen, keyboard};
  std::unique_ptr<Pc> pc;
  SoundCard card;
};

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void PhraseOnTheDevice(benchmark::State& state) {
  Phrase phrase;
  Program program({AudioMode::kDevice, "", "A220 I5 D1 T4", {}, {}}, phrase.dos);
  double cardRate = 1'000'000.0 / (256 - TimeConstant(11025, 1));
  double audioSeconds = static_cast<double>(phrase.DataBytes()) / cardRate;
  for (auto _ : state) {
    double cpuStart = ProcessCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    for (const std::string& file : phrase.files) program.card.PlayWave(file);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double cpu = ProcessCpuSeconds() - cpuStart;
    state.SetIterationTime(wall);
    state.counters["audio_s"] = audioSeconds;
    state.counters["wall_s"] = wall;
    state.counters["wall_minus_audio_pct"] = 100 * (wall - audioSeconds) / audioSeconds;
    state.counters["cpu_pct_of_a_core"] = 100 * cpu / wall;
  }
}
BENCHMARK(PhraseOnTheDevice)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void SoundFilesWithoutSound(benchmark::State& state) {
  Phrase phrase;
  Program program({AudioMode::kNone, "", "A220 I5 D1 T4", {}, {}}, phrase.dos);
  std::size_t played = 0;
  for (auto _ : state) {
    for (const std::string& file : phrase.files) program.card.PlayWave(file);
    played += phrase.files.size();
  }
  state.counters["files_per_s"] =
      benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
}
BENCHMARK(SoundFilesWithoutSound)->Unit(benchmark::kMillisecond);

void CapturedPhrase(benchmark::State& state) {
  Phrase phrase;
  auto path = std::filesystem::temp_directory_path() /
              ("votri-bench-capture-" + std::to_string(getpid()) + ".wav");
  for (auto _ : state) {
    {
      Program program({AudioMode::kNone, path.string(), "A220 I5 D1 T4", {}, {}}, phrase.dos);
      for (const std::string& file : phrase.files) program.card.PlayWave(file);
    }
    const std::string wave = testing::FileBytes(path);
    std::uint32_t dataField = 0;
    for (int i = 3; i >= 0; --i) dataField = dataField << 8 | static_cast<std::uint8_t>(wave[40 + i]);
    state.counters["samples"] = dataField;
    state.counters["data_bytes_of_the_files"] = static_cast<double>(phrase.DataBytes());
    state.counters["difference"] =
        static_cast<double>(dataField) - static_cast<double>(phrase.DataBytes());
  }
  std::filesystem::remove(path);
}
BENCHMARK(CapturedPhrase)->Iterations(1)->Unit(benchmark::kMillisecond);

// A drive whose clock is the real one, for the waits that watch it.
class ClockedDos : public testing::MemoryDos {
 public:
  double TimeOfDay() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

// The reset wait of a card that does not answer where BLASTER says (A2 D3): a second of
// waiting, and the share of a core it takes.
void ResetWaitWithNoCard(benchmark::State& state) {
  ClockedDos dos;
  dos.environment["BLASTER"] = "A2 D3";
  Screen screen;
  NoKeyboard keyboard;
  Console console{screen, keyboard};
  PcOptions options;
  options.audio = AudioMode::kNone;
  options.blaster = "A2 D3";
  std::unique_ptr<Pc> pc = MakePc(options);
  SoundCard card(console, dos, *pc);
  card.SetSoundBase(card.GetBlasterPort());
  for (auto _ : state) {
    double cpuStart = ProcessCpuSeconds();
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(card.ResetDsp());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["wall_s"] = wall;
    state.counters["cpu_pct_of_a_core"] = 100 * (ProcessCpuSeconds() - cpuStart) / wall;
  }
}
BENCHMARK(ResetWaitWithNoCard)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace votri
