/*
 * Checks the report AnalyseTable writes and the phrases it speaks, on tables filled by hand.
 * Entries go straight into chosen slots, so a test decides how many seeks each one takes. Analyse
 * then supplies the key for the closing pause, runs the analysis and returns the lines shown,
 * which the tests compare whole or by index.
 */
#include "table/analysis.h"

#include <gtest/gtest.h>

#include "table/table_fixture.h"

namespace votri::testing {
namespace {

// Kept apart from ::testing::Test so that a test can also build fresh ones in a loop.
struct Analysis : TableFixture {
  // Entries found with 1, 1, 3 and 4 seeks, in slot order: WZ at its home slot 0, and
  // three anagrams of home slot 252 with a deleted slot on their path.
  void FourEntries() {
    table.at(0) = Slot{"WZ", "r"};
    table.at(252) = Slot{"HOW ARE YOU", "r"};
    // Slots 252, 253, 255 and 259 are the first four stops on the path, so the deleted slot still
    // costs the second seek.
    table.at(253) = Slot{std::string(ResponseTable::kDeletedMark), "old"};
    table.at(255) = Slot{"WHO ARE YOU", "r"};
    table.at(259) = Slot{"YOU ARE WHO", "r"};
  }
  std::vector<std::string> Analyse() {
    KeysForPauses(1);
    AnalyseTable(table, console, speaker);
    EXPECT_TRUE(keys.empty());
    return Lines();
  }
};

struct AnalyseTableTest : ::testing::Test, Analysis {};

TEST_F(AnalyseTableTest, WorkedExample) {
  FourEntries();
  ASSERT_EQ(table.FindSlot("YOU ARE WHO").seeks, 4);
  // The mean is (1 + 1 + 3 + 4) / 4 = 2.25, and the deviation divides by all 4 entries: the root
  // of 6.75 / 4 is 1.299038. 4 of 532 slots is 0.75 %, cut to 0. HOW ARE YOU also takes 1 seek,
  // but WZ comes first.
  EXPECT_EQ(
      Analyse(),
      (std::vector<std::string>{
          "Analysis Begins.... Please Wait.....", "Access Analysis.....", "Number Of Entries = 4 ",
          "Percent Full = 0 %", "Average Access = 2.25 Seeks.", "Standard Deviation = 1.299038 ",
          "Best Access = 1 Seeks On WZ.", "Worst Access = 4 Seeks On YOU ARE WHO.", kPause}));
  EXPECT_EQ(speaker.phrases, std::vector<std::string>{"ANALIZING DATA"});
}

TEST_F(AnalyseTableTest, DeviationComesFromTheSinglePrecisionMean) {
  FourEntries();
  // Leaves seeks of 1, 1 and 3. The exact deviation, the root of 8 / 9, is .94280904 and would
  // show as .942809; the expected last digit 1 pins the single-precision rounding.
  table.at(259) = Slot{};
  const std::vector<std::string> lines = Analyse();
  EXPECT_EQ(lines[4], "Average Access = 1.666667 Seeks.");
  EXPECT_EQ(lines[5], "Standard Deviation = .9428091 ");
  EXPECT_EQ(lines[7], "Worst Access = 3 Seeks On WHO ARE YOU.");
}

TEST_F(AnalyseTableTest, OneEntryHasNoDeviationAndIsBestAndWorst) {
  table.at(252) = Slot{std::string(ResponseTable::kDeletedMark), "old"};
  table.at(253) = Slot{"HOW ARE YOU", "r"};
  const std::vector<std::string> lines = Analyse();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end() - 1),
            (std::vector<std::string>{"Number Of Entries = 1 ", "Percent Full = 0 %",
                                      "Average Access = 2 Seeks.", "Standard Deviation = 0 ",
                                      "Best Access = 2 Seeks On HOW ARE YOU.",
                                      "Worst Access = 2 Seeks On HOW ARE YOU."}));
}

TEST_F(AnalyseTableTest, EqualSeeksNameTheFirstEntryInSlotOrder) {
  table.at(0) = Slot{"WZ", "r"};
  table.at(316) = Slot{"HI", "r"};
  const std::vector<std::string> lines = Analyse();
  EXPECT_EQ(lines[5], "Standard Deviation = 0 ");
  EXPECT_EQ(lines[6], "Best Access = 1 Seeks On WZ.");
  // The worst entry also stays the first one met: an equal count does not replace it.
  EXPECT_EQ(lines[7], "Worst Access = 1 Seeks On WZ.");
}

TEST_F(AnalyseTableTest, NothingToAnalyse) {
  for (bool withDeleted : {false, true}) {
    Analysis f;
    if (withDeleted) f.table.at(9) = Slot{std::string(ResponseTable::kDeletedMark), "x"};
    EXPECT_EQ(f.Analyse(), (std::vector<std::string>{"Analysis Begins.... Please Wait.....",
                                                     "No Data To Analyze.  Sorry.", kPause}));
    EXPECT_EQ(f.speaker.phrases, (std::vector<std::string>{
                                     "ANALIZING DATA", "SORRY BUT THERE IS NO DATA TO ANALYSE"}));
  }
}

TEST_F(AnalyseTableTest, PercentFullCountsAll532Slots) {
  for (auto [entries, percent] : std::vector<std::pair<int, std::string>>{
           {1, "0"}, {7, "1"}, {133, "25"}, {266, "50"}, {531, "99"}, {532, "100"}}) {
    // The percentage is cut, not rounded: 7 of 532 is 1.3 and gives 1, 531 is 99.8 and gives 99.
    Analysis f;
    for (int slot = 0; slot < entries; ++slot) f.table.at(slot).input = "E" + std::to_string(slot);
    EXPECT_EQ(f.Analyse()[3], "Percent Full = " + percent + " %") << entries;
  }
}

}  // namespace
}  // namespace votri::testing
