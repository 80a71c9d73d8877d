/*
 * Measures how far the table's probing has to go by looking up the text of each used slot and
 * gathering the seek counts in one SeekTotals. The report derives its mean, deviation and fill
 * percentage from those totals and reads the table again only for the texts of the best and worst
 * entries. The count must be known to be above zero before the report runs, since the report
 * divides by it.
 */
#include "table/analysis.h"

#include <cmath>
#include <cstdint>

#include "runtime/console.h"
#include "speech/speaker.h"
#include "table/response_table.h"

namespace votri {

namespace {

// Running totals in single precision, every addition rounded as it is stored.
struct SeekTotals {
  float n = 0.0f;
  float sum = 0.0f;
  float sumSq = 0.0f;
  // A lookup reports 1 to 100 seeks, so the first Add replaces both 999 and 0 and sets both slots.
  std::int16_t best = 999;
  std::int16_t worst = 0;
  int bestSlot = 0;
  int worstSlot = 0;

  void Add(int slot, int seeks) {
    const float k = static_cast<float>(seeks);
    n = n + 1.0f;
    sum = sum + k;
    const float square = k * k;
    // At most 532 squares of 100 give 5,320,000, below 2^24, so a float holds this sum exactly.
    sumSq = sumSq + square;
    // Strict comparisons here and below keep the earliest slot when seek counts tie.
    if (best > seeks) {
      best = static_cast<std::int16_t>(seeks);
      bestSlot = slot;
    }
    if (worst < seeks) {
      worst = static_cast<std::int16_t>(seeks);
      worstSlot = slot;
    }
  }
};

SeekTotals CountSeeks(const ResponseTable& table) {
  SeekTotals totals;
  for (int slot : ResponseTable::kSlots) {
    if (!table.IsUsed(slot)) continue;
    // An entry in its home slot costs 1 seek, one found a step further on costs 2. Deleted slots
    // are skipped as entries but still lengthen the probes that pass over them.
    const ResponseTable::Lookup found = table.FindSlot(table.at(slot).input);
    totals.Add(found.slot, found.seeks);
  }
  return totals;
}

// Each step is its own float so that nothing is kept in wider precision or fused.
float PopulationDeviation(float n, float sumSq, float mean) {
  // For seeks 1 and 3: mean 2, squares 10, so (10 - 4 * 2) / 2 = 1 and the deviation is 1.
  const float meanSquared = mean * mean;
  const float meanSquaredTimesN = meanSquared * n;
  const float difference = sumSq - meanSquaredTimesN;
  const float variance = difference / n;
  return std::sqrt(variance);
}

float PercentFull(float n) {
  const float hundredfold = n * 100.0f;
  // Rounded down, so 531 entries of 532 slots (99.8) show as 99, and 100 means every slot is used.
  const float share = hundredfold / float{ResponseTable::kSlotCount};
  return std::floor(share);
}

void PrintAccess(std::string_view label, int seeks, const std::string& input, Console& console) {
  console.PrintText(label);
  console.PrintNumber(seeks);
  console.PrintText("Seeks On ");
  console.PrintText(input);
  console.PrintLine(".");
}

void PrintReport(const ResponseTable& table, const SeekTotals& totals, Console& console) {
  console.PrintLine("Access Analysis.....");
  const float mean = totals.sum / totals.n;
  console.PrintText("Number Of Entries =");
  console.PrintNumberLine(totals.n);
  console.PrintText("Percent Full =");
  console.PrintNumber(PercentFull(totals.n));
  console.PrintLine("%");
  console.PrintText("Average Access =");
  console.PrintNumber(mean);
  console.PrintLine("Seeks.");
  console.PrintText("Standard Deviation =");
  console.PrintNumberLine(PopulationDeviation(totals.n, totals.sumSq, mean));
  PrintAccess("Best Access =", totals.best, table.at(totals.bestSlot).input, console);
  PrintAccess("Worst Access =", totals.worst, table.at(totals.worstSlot).input, console);
}

}  // namespace

void AnalyseTable(const ResponseTable& table, Console& console, Speaker& speaker) {
  speaker.Speak("ANALIZING DATA");
  console.PrintLine("Analysis Begins.... Please Wait.....");
  const SeekTotals totals = CountSeeks(table);
  if (totals.n == 0.0f) {
    console.PrintLine("No Data To Analyze.  Sorry.");
    speaker.Speak("SORRY BUT THERE IS NO DATA TO ANALYSE");
  } else {
    PrintReport(table, totals, console);
  }
  console.PressAnyKey();
}

}  // namespace votri
