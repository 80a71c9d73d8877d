// SORT and ANALYSE of a table with every one of its 532 slots used.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/console.h"
#include "runtime/screen.h"
#include "speech/speaker.h"
#include "table/analysis.h"
#include "table/listings.h"
#include "table/response_table.h"

namespace votri {
namespace {

// Answers every pause at once.
class ReadyKeyboard : public Keyboard {
 public:
  std::string WaitKey() override { return "x"; }
  std::string PollKey() override { return "x"; }
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds) override { return "x"; }
};

class SilentSpeaker : public Speaker {
 public:
  void Speak(std::string_view) override {}
};

// Statements sharing a long beginning, in an order unlike their sorted one, so that the
// sort compares deep into every pair; most are not on their own probe path, so their
// lookups run to the limit.
ResponseTable FullTable() {
  ResponseTable table;
  for (int slot = 0; slot < ResponseTable::kSlotCount; ++slot) {
    const int scrambled = (slot * 367) % ResponseTable::kSlotCount;
    table.at(slot) =
        Slot{"WHAT DO YOU THINK ABOUT NUMBER " + std::to_string(scrambled), "I THINK IT IS FINE"};
  }
  return table;
}

struct Rig {
  Screen screen;
  ReadyKeyboard keyboard;
  Console console{screen, keyboard};
  SilentSpeaker speaker;
  ResponseTable table = FullTable();
};

void BM_SortedListingOfAFullTable(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) SortedListing(rig.table, rig.console, rig.speaker);
}
BENCHMARK(BM_SortedListingOfAFullTable)->Unit(benchmark::kMillisecond);

void BM_AnalyseAFullTable(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) AnalyseTable(rig.table, rig.console, rig.speaker);
}
BENCHMARK(BM_AnalyseAFullTable)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace votri
