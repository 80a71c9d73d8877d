/*
 * Checks the two table listings, and the yes/no question that can precede the dump, by comparing
 * the exact console lines and spoken phrases they leave in a TableFixture. A test fills slots,
 * queues the keys the command will read, runs the command, and then reads the outcome back through
 * Lines() and speaker.phrases. Keys must be queued first because the command takes them while it
 * runs. Where keys.empty() is checked afterwards, a pause that did not happen shows up as a
 * leftover key.
 */
#include "table/listings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "table/table_fixture.h"

namespace votri::testing {
namespace {

// The positions of the pause lines among the lines placed.
std::vector<int> PausePositions(const std::vector<std::string>& lines) {
  // Positions count from 0, so each one is also the number of lines placed before that pause.
  std::vector<int> positions;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (lines[i] == kPause) positions.push_back(i);
  }
  return positions;
}

struct DumpTableTest : ::testing::Test, TableFixture {};

TEST_F(DumpTableTest, EmptyTableListsEverySlotPausingEvery22Rows) {
  // Slots 0 to 527 make 24 full groups of 22 rows, each ending in a pause; slots 528 to 531
  // follow, and the closing pause is the 25th.
  KeysForPauses(25);
  DumpTable(table, console, speaker);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(speaker.phrases, std::vector<std::string>{"DUMPING"});

  std::vector<std::string> expected;
  for (int slot = 0; slot < 532; ++slot) {
    // The number fills the first 14-column zone. An empty Input still advances over the second
    // zone, so 14 blanks remain although the Response adds nothing.
    expected.push_back(Padded(" " + std::to_string(slot) + " ", 14) + std::string(14, ' '));
    if (slot % 22 == 21) expected.push_back(kPause);
  }
  expected.push_back(kPause);
  EXPECT_EQ(Lines(), expected);
}

TEST_F(DumpTableTest, ZonesAndWrappedRowsCountOnce) {
  table.at(0) = Slot{"HELLO", "HI THERE"};
  table.at(1) = Slot{std::string(ResponseTable::kDeletedMark), "OLD ANSWER"};
  // With slots 0 and 1 these 20 long entries make 22 rows, so the first pause falls right after
  // slot 21.
  for (int slot = 2; slot < 22; ++slot) table.at(slot) = Slot{std::string(70, 'L'), "R"};
  KeysForPauses(25);
  DumpTable(table, console, speaker);

  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines[0], Padded(" 0 ", 14) + Padded("HELLO", 14) + "HI THERE");
  // The mark is 17 characters long and overruns its 14-column zone, so the Response starts at the
  // next zone boundary, column 28, after 28 - 17 = 11 blanks.
  EXPECT_EQ(lines[1],
            Padded(" 1 ", 14) + "EXPLETIVE DELETED" + std::string(11, ' ') + "OLD ANSWER");
  // A 70-character Input does not fit after the number: it takes a line of its own and
  // its zone advance begins yet another line for the Response.
  EXPECT_EQ(lines[2], Padded(" 2 ", 14));
  EXPECT_EQ(lines[3], std::string(70, 'L'));
  EXPECT_EQ(lines[4], "R");
  // 22 rows, 20 of them three lines long, before the first pause.
  EXPECT_EQ(PausePositions(lines).front(), 2 + 20 * 3);
}

struct SortedListingTest : ::testing::Test, TableFixture {
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const std::string& line : Lines()) {
      // Row numbers are printed with a leading blank, which tells rows apart from the header and
      // the messages.
      if (line.starts_with(" ") && line != kPause) rows.push_back(line);
    }
    return rows;
  }
};

TEST_F(SortedListingTest, EmptyTableHasNoHeader) {
  // A deleted slot does not count as an entry, so the listing finds nothing even though the slot
  // still holds a Response.
  table.at(3) = Slot{std::string(ResponseTable::kDeletedMark), "GONE"};
  KeysForPauses(1);
  SortedListing(table, console, speaker);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Converting the data into a linear array....",
                                               "No Data Was Found To Display.", kPause}));
  EXPECT_EQ(speaker.phrases, std::vector<std::string>{"SORTING DATA"});
}

TEST_F(SortedListingTest, OneEntrySkipsTheSort) {
  table.at(316) = Slot{"HI", "HELLO"};
  KeysForPauses(1);
  SortedListing(table, console, speaker);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{
                "Converting the data into a linear array....",
                "1 item found, the sort will be skipped this time....",
                Padded("Order", 14) + Padded("Input", 14) + Padded("Response", 14) + "Place in ta$",
                Padded(" 0 ", 14) + Padded("HI", 14) + Padded("HELLO", 14) + " 316 ", kPause}));
  EXPECT_EQ(speaker.phrases,
            (std::vector<std::string>{"SORTING DATA",
                                      "ONE ITEM FOUND THE SORT WILL BE SKIPPED THIS TIME"}));
}

// Bytes compare as unsigned codes: digits, then capitals, then small letters, then \xE9. Compared
// as signed characters, \xE9 would be negative and come first. AB precedes ABC because a text that
// is a prefix of another sorts before it.
TEST_F(SortedListingTest, SortsByUnsignedBytesShorterFirst) {
  table.at(2) = Slot{"ZOO", "z"};
  table.at(9) = Slot{"abc", "lower"};
  table.at(10) = Slot{"HELLO", "h"};
  table.at(40) = Slot{"ABC", "abc"};
  table.at(41) = Slot{std::string(ResponseTable::kDeletedMark), "never listed"};
  table.at(50) = Slot{"\xE9t\xE9", "high"};
  table.at(60) = Slot{"AB", "ab"};
  table.at(531) = Slot{"1 2", "digits"};
  KeysForPauses(1);
  SortedListing(table, console, speaker);

  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines[1], "Sorting 7 items.  Please Wait.....");
  std::vector<std::string> order;
  // Columns 14 to 27 hold the Input zone; this works because the Inputs here are shorter than one
  // zone.
  for (const std::string& row : Rows()) order.push_back(row.substr(14, 14));
  EXPECT_EQ(order, (std::vector<std::string>{Padded("1 2", 14), Padded("AB", 14), Padded("ABC", 14),
                                             Padded("HELLO", 14), Padded("ZOO", 14),
                                             Padded("abc", 14), Padded("\xE9t\xE9", 14)}));
  EXPECT_EQ(Rows()[0], Padded(" 0 ", 14) + Padded("1 2", 14) + Padded("digits", 14) + " 531 ");
  EXPECT_EQ(Rows()[6], Padded(" 6 ", 14) + Padded("\xE9t\xE9", 14) + Padded("high", 14) + " 50 ");
  EXPECT_EQ(table.at(2).input, "ZOO");  // the table itself is not reordered
}

TEST_F(SortedListingTest, PausesAfter22RowsAndAtTheEnd) {
  for (int entries : {22, 23}) {
    TableFixture f;
    for (int i = 0; i < entries; ++i) f.table.at(i) = Slot{"E" + std::to_string(100 + i), "R"};
    f.KeysForPauses(2);
    SortedListing(f.table, f.console, f.speaker);
    EXPECT_TRUE(f.keys.empty());
    // Lines: converting, sorting, header, then the rows.
    const int firstPause = 3 + 22;
    // With 22 entries the rows take positions 3 to 24, the pause is at 25 and the closing pause
    // follows at 26. With 23 entries one more row sits at 26 and moves the closing pause to 27.
    std::vector<int> expected{firstPause, entries == 22 ? firstPause + 1 : firstPause + 2};
    EXPECT_EQ(PausePositions(f.Lines()), expected) << entries;
  }
}

// The slots start in the order 5, 6, 7. Putting A first exchanges slots 7 and 5, giving 7, 6, 5,
// and the two equal B entries are then left alone. A stable sort would give 7, 5, 6 and fail here.
TEST_F(SortedListingTest, EqualTextsKeepTheSelectionSortOrder) {
  // Selection exchanges move whole pairs; the slot column follows its Input.
  table.at(5) = Slot{"B", "first B"};
  table.at(6) = Slot{"B", "second B"};
  table.at(7) = Slot{"A", "a"};
  KeysForPauses(1);
  SortedListing(table, console, speaker);
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].ends_with(" 7 "));
  EXPECT_TRUE(rows[1].ends_with(" 6 "));  // A was exchanged with the B of slot 5
  EXPECT_TRUE(rows[2].ends_with(" 5 "));
}

TEST_F(DumpTableTest, OfferDumpAsksUntilYesOrNo) {
  keys.TypeLine("maybe");
  keys.TypeLine("");
  // Leading blanks and small letters are accepted, and a longer word counts as its first letter.
  // The two answers before it, one of them empty, each bring the question back.
  keys.TypeLine("  yes");
  KeysForPauses(25);
  OfferDump(table, console, speaker);
  EXPECT_TRUE(keys.empty());
  const std::vector<std::string> lines = Lines();
  const std::string retry = "Please Enter A Y for Yes or a N for NO.";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), retry), 2);
  EXPECT_EQ(speaker.phrases, std::vector<std::string>{"DUMPING"});

  TableFixture f;
  // A refusal ends the offer at once: no pause keys are queued, and the question is the sole line
  // on the screen.
  f.keys.TypeLine("no thanks");
  OfferDump(f.table, f.console, f.speaker);
  EXPECT_EQ(f.Lines(),
            std::vector<std::string>{"Do you want to see a data base dump (Y/N)? no thanks"});
}

}  // namespace
}  // namespace votri::testing
