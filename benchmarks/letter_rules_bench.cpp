// The letter-to-sound model: reading the compiled-in model (done once, when the first word
// the list lacks is spoken) and spelling words by it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "speech/letter_rules.h"

namespace votri {
namespace {

// Words of 1 to 28 letters that the word list does not hold.
const std::vector<std::string> kWords{"GLORBIX",     "Q",           "ZEPHYRINE",
                                      "BLOGOSPHERE", "UNFRIENDING", "SNARKTASTIC",
                                      "CRYPTOZOOLOGICALLY", "ANTIDISESTABLISHMENTARIANISM"};

void BM_ReadLetterRules(benchmark::State& state) {
  for (auto _ : state) {
    const LetterRules rules;
    benchmark::DoNotOptimize(&rules);
  }
}
BENCHMARK(BM_ReadLetterRules)->Unit(benchmark::kMillisecond);

void BM_SpellAWord(benchmark::State& state) {
  const LetterRules rules;
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rules.Spell(kWords[next]));
    next = (next + 1) % kWords.size();
  }
}
BENCHMARK(BM_SpellAWord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace votri
