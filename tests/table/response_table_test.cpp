/*
 * Pins down how ResponseTable turns a statement into a home slot and which slots FindSlot then
 * visits. The tests place texts straight into slots through at(), call FindSlot, and check the
 * slot it stops at, the number of seeks, and the first deleted slot passed on the way. ProbePath
 * works out the expected path separately from the table, and one test compares it with a
 * written-out list so that the others can build on it.
 */
#include "table/response_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace votri {
namespace {

using Lookup = ResponseTable::Lookup;

// The slots a lookup from home examines, in order, by the increments 1, 2, 4, ... 2048.
std::vector<int> ProbePath(int home, int length) {
  // The home slot is the first element, so the slot at index n is the one reached at seek n + 1.
  std::vector<int> path{home};
  int slot = home;
  for (int j = 0; static_cast<int>(path.size()) < length; j = (j + 1) % 12) {
    // Subtracting 531 maps 532 to 1, so a step never lands on slot 0. Large steps need several
    // subtractions: 175 + 2048 = 2223, less 4 * 531, is 99.
    slot += 1 << j;
    while (slot > 531) slot -= 531;
    path.push_back(slot);
  }
  return path;
}

// The texts differ from the statements looked up, so a lookup has to pass these slots. The count
// must not exceed the length of the path.
void Occupy(ResponseTable& table, const std::vector<int>& slots, int count) {
  for (int i = 0; i < count; ++i) table.at(slots[i]).input = "OTHER " + std::to_string(i);
}

TEST(ResponseTable, ProbeStepsArePowersOfTwoUpToMaxProbe) {
  EXPECT_EQ(std::vector<int>(ResponseTable::kProbeSteps.begin(), ResponseTable::kProbeSteps.end()),
            (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048}));
}

TEST(ResponseTable, HashIsSquaredCodeSumModulo531) {
  // The codes add up to 771, which is 240 modulo 531, and 240 * 240 = 57600 leaves 252. Word order
  // does not affect the sum, so both questions share this home slot.
  EXPECT_EQ(ResponseTable::HashInput("HOW ARE YOU"), 252);
  EXPECT_EQ(ResponseTable::HashInput("WHO ARE YOU"), 252);
  EXPECT_EQ(ResponseTable::HashInput("HI"), 316);
  // A sum need not be a multiple of 531 to give 0: 177 * 177 is 59 * 531, so multiples of 177 do
  // as well.
  EXPECT_EQ(ResponseTable::HashInput("WZ"), 0);                                    // 87 + 90 = 177
  EXPECT_EQ(ResponseTable::HashInput(std::string(2, static_cast<char>(177))), 0);  // 354
  EXPECT_EQ(ResponseTable::HashInput(""), 0);
  // Codes count unsigned, and a sum beyond 46 340 squares without overflow.
  EXPECT_EQ(ResponseTable::HashInput(std::string(1, '\xFF')), 255 * 255 % 531);
  EXPECT_EQ(ResponseTable::HashInput(std::string(200, '\xFF')), 45);  // 51000^2 mod 531
  // The sum no longer fits in 32 bits and its square would not fit in 64, so the expected value
  // reduces both factors before multiplying.
  EXPECT_EQ(ResponseTable::HashInput(std::string(40'000'000, '\xFF')),
            static_cast<int>((10'200'000'000ULL % 531) * (10'200'000'000ULL % 531) % 531));
}

TEST(ResponseTable, EmptyTableFindsEveryStatementAtHomeInOneSeek) {
  ResponseTable table;
  for (const char* statement : {"HELLO", "HI", "", "WZ", "EXPLETIVE DELETED"}) {
    const Lookup found = table.FindSlot(statement);
    EXPECT_EQ(found.slot, ResponseTable::HashInput(statement)) << statement;
    EXPECT_EQ(found.seeks, 1);
    EXPECT_EQ(found.reusable, std::nullopt);
  }
}

TEST(ResponseTable, AnagramCollisionTakesTheNextSlotInTwoSeeks) {
  ResponseTable table;
  table.at(252).input = "HOW ARE YOU";
  const Lookup found = table.FindSlot("WHO ARE YOU");
  EXPECT_EQ(found.slot, 253);
  EXPECT_EQ(found.seeks, 2);
  EXPECT_EQ(found.reusable, std::nullopt);

  const Lookup known = table.FindSlot("HOW ARE YOU");
  EXPECT_EQ(known.slot, 252);
  EXPECT_EQ(known.seeks, 1);
}

TEST(ResponseTable, ProbePathFromHome252) {
  const std::vector<int> expected{252, 253, 255, 259, 267, 283, 315, 379,
                                  507, 232, 213, 175, 99,  100, 102};
  ASSERT_EQ(ProbePath(252, 15), expected);
  // With the first taken slots occupied, the lookup must stop at the next one on the path, so the
  // loop checks each step by itself.
  for (int taken = 0; taken < 15; ++taken) {
    ResponseTable table;
    Occupy(table, expected, taken);
    const Lookup found = table.FindSlot("WHO ARE YOU");
    EXPECT_EQ(found.slot, expected[taken]) << taken;
    EXPECT_EQ(found.seeks, taken + 1);
  }
}

TEST(ResponseTable, StepPastTheEndWrapsWithoutSlotZero) {
  // "_" (95) has home slot 529; its path goes 529, 530 and then by 2 to slot 1.
  ResponseTable table;
  ASSERT_EQ(ResponseTable::HashInput("_"), 529);
  table.at(529).input = "A";
  table.at(530).input = "B";
  const Lookup found = table.FindSlot("_");
  // From 530 the step of 2 gives 532, which wraps to 1; a plain modulo 532 would give 0.
  EXPECT_EQ(found.slot, 1);
  EXPECT_EQ(found.seeks, 3);
}

TEST(ResponseTable, FirstOfTwoDeletedSlotsIsReusable) {
  ResponseTable table;
  const std::vector<int> path = ProbePath(252, 5);
  Occupy(table, path, 4);
  // The path is 252, 253, 255, 259, 267. Marking 253 and 259 as deleted does not end the search,
  // which goes on to the empty 267 but remembers 253.
  table.at(path[1]).input = ResponseTable::kDeletedMark;
  table.at(path[3]).input = ResponseTable::kDeletedMark;
  const Lookup found = table.FindSlot("WHO ARE YOU");
  EXPECT_EQ(found.slot, path[4]);
  EXPECT_EQ(found.seeks, 5);
  EXPECT_EQ(found.reusable, path[1]);
}

TEST(ResponseTable, HundredthSeekReportsFullEvenPastADeletedSlot) {
  ResponseTable table;
  for (int slot : ResponseTable::kSlots) {
    table.at(slot).input = "FILLER " + std::to_string(slot);
  }
  table.at(252).input = ResponseTable::kDeletedMark;
  const Lookup found = table.FindSlot("WHO ARE YOU");
  // A seek count equal to the limit is how a lookup reports a full path, so callers must check it
  // before using the slot. The deleted slot is still reported and can be reused.
  EXPECT_EQ(found.seeks, ResponseTable::kSeekLimit);
  EXPECT_EQ(found.reusable, 252);

  // The slot reached at seek 100 is not examined: even the statement itself there is
  // reported as full.
  const std::vector<int> path = ProbePath(252, 100);
  table.at(path[99]).input = "WHO ARE YOU";
  EXPECT_EQ(table.FindSlot("WHO ARE YOU").seeks, ResponseTable::kSeekLimit);
  // Index 98 is reached at seek 99, the last one whose slot is examined, so a match there is still
  // found.
  table.at(path[98]).input = "WHO ARE YOU";
  EXPECT_EQ(table.FindSlot("WHO ARE YOU").seeks, 99);
}

// A match is tested before a slot is noted as deleted, so the mark finds the first deleted slot as
// if it were an entry and leaves nothing reusable.
TEST(ResponseTable, DeletedMarkAsStatementMatchesTheFirstDeletedSlot) {
  ResponseTable table;
  const int home = ResponseTable::HashInput(ResponseTable::kDeletedMark);
  const std::vector<int> path = ProbePath(home, 4);
  table.at(path[0]).input = "SOMETHING";
  table.at(path[1]).input = ResponseTable::kDeletedMark;
  table.at(path[2]).input = ResponseTable::kDeletedMark;
  const Lookup found = table.FindSlot(ResponseTable::kDeletedMark);
  EXPECT_EQ(found.slot, path[1]);
  EXPECT_EQ(found.seeks, 2);
  EXPECT_EQ(found.reusable, std::nullopt);
}

TEST(ResponseTable, SlotStateFollowsInputAlone) {
  ResponseTable table;
  table.at(7).response = "KEPT";
  EXPECT_TRUE(table.IsEmpty(7));
  // The mark is compared with its case, so the same words in small letters are an ordinary entry.
  table.at(7).input = "expletive deleted";
  EXPECT_TRUE(table.IsUsed(7));
  table.at(7).input = ResponseTable::kDeletedMark;
  EXPECT_TRUE(table.IsDeleted(7));
  EXPECT_FALSE(table.IsUsed(7));
  EXPECT_FALSE(table.IsEmpty(7));
}

}  // namespace
}  // namespace votri
