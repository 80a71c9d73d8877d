/*
 * Runs SAVE and LOAD against an in-memory drive and compares the file bytes, the table, the screen
 * lines and the spoken phrases with what is expected. Typed names and pause keys are queued first,
 * then the command runs. Two kinds of failure are told apart: a reported one lets the command
 * return normally with the error trap disarmed, while an abandoned one throws AbandonToChat and
 * leaves the trap armed until a later command completes. In both cases the channel must be closed
 * again, or the next command could not open its file.
 */
#include "table/table_file.h"

#include <gtest/gtest.h>

#include "runtime/program_exit.h"

#include <algorithm>

#include "support/memory_dos.h"
#include "table/table_file_rig.h"

namespace votri::testing {
namespace {

using namespace std::string_literals;

// The tests type just "talk"; the command adds the folder in front and the .dat ending.
constexpr const char* kTalk = "c:\\compiler\\talk.dat";
constexpr const char* kFilled = "The data base has been completely filled.";
constexpr const char* kReclaim = "We are reclaiming unused space!  Ain't it great!";

// A drive whose one folder refuses new files, as a read-only folder does.
class ReadOnlyFolderDos : public MemoryDos {
 public:
  void Open(int channel, const std::string& dosPath, FileMode mode) override {
    // Thrown before the base class is called, so no channel is opened and no file is created.
    // Other modes still work.
    if (mode == FileMode::kOutput) throw DosError(70);
    MemoryDos::Open(channel, dosPath, mode);
  }
};

// The commands put their files in this folder, so it has to exist before a save can succeed. The
// drive type is a parameter so that a failing drive can use the same setup.
template <typename DosType>
struct CompilerFolderRig : FileRig<DosType> {
  // The member belongs to a base class that depends on the template parameter, so it is found only
  // through this->.
  CompilerFolderRig() { this->dos.AddFolder("c:\\compiler"); }
};
using MemoryRig = CompilerFolderRig<MemoryDos>;

// The rig is a base class, so tests use its members directly. Tests that loop over cases build a
// rig of their own for each, which keeps table, screen and keys from carrying over.
struct TableFileTest : ::testing::Test, MemoryRig {};

TEST_F(TableFileTest, SaveWritesUsedSlotsInSlotOrderByteForByte) {
  // The old content is longer than the new, so leftover bytes at the end would show if the file
  // were overwritten in place.
  dos.SetFile(kTalk, "old file that is longer than the new one\r\n");
  // Filled out of order on purpose: slot 0 must still be written before 316. Slot 17 is deleted
  // and slot 18 has no Input, so neither reaches the file.
  table.at(316) = Slot{"HI", "HI THERE; FRIEND"};
  table.at(0) = Slot{"WZ", ""};
  table.at(17) = Slot{std::string(ResponseTable::kDeletedMark), "OLD"};
  table.at(18) = Slot{"", "stray response"};
  table.at(530) = Slot{"Q\xE9\"\t", "lower \"case\""};
  Save("talk");
  EXPECT_EQ(dos.File(kTalk), "WZ,\r\nHI,HI THERE; FRIEND\r\nQ\xE9\"\t,lower \"case\"\r\n"s);
  EXPECT_EQ(Lines(), std::vector<std::string>{"Name of file to save data to:? talk"});
  EXPECT_EQ(speaker.phrases, std::vector<std::string>{"SAVEING DATA"});
  EXPECT_FALSE(trap.armed());
  EXPECT_FALSE(dos.IsOpen(kTableChannel));
  EXPECT_EQ(file.fileName(), kTalk);
}

// A field that would not read back bare is written in double quotes; an entry with a field
// that needs them and holds a double quote cannot be written: it is said and left out, and
// every other entry comes back from the file as it was.
TEST_F(TableFileTest, SaveQuotesFieldsSoThatLoadGivesEveryEntryBack) {
  const std::vector<Slot> kept = {
      {"GOOD,YES", "OK"},  {"HI", "HI THERE, FRIEND"}, {" LEADING", "TRAILING "},
      {"\tTAB", "LINE\r\nEND"}, {"NUL\0"s, "SAY \"HI\""},       {"A\"B", "X"}};
  // Both have a field that starts with a double quote. A quote further inside, as in A"B, does no
  // harm, because such a field can be written bare.
  const std::vector<Slot> unwritable = {{"\"QUOTED\"", "X"}, {"ODD", "\"OPEN, SHUT"}};
  for (const Slot& entry : kept) Teach(entry.input, entry.response);
  for (const Slot& entry : unwritable) Teach(entry.input, entry.response);
  Save("talk");
  for (const Slot& entry : unwritable) {
    EXPECT_EQ(Count("Not saved, it holds a double quote: " + entry.input), 1) << entry.input;
  }
  const std::string saved = dos.File(kTalk).value_or("");
  EXPECT_NE(saved.find("\"GOOD,YES\",OK\r\n"), std::string::npos) << saved;
  // The s suffix keeps the zero byte in the search text; a plain literal would end there.
  EXPECT_NE(saved.find("NUL\0\",SAY \"HI\"\r\n"s), std::string::npos) << saved;

  // Clearing the table first means that whatever is found afterwards came from the file.
  table = ResponseTable{};
  Load("talk");
  EXPECT_EQ(UsedSlots(), static_cast<int>(kept.size()));
  for (const Slot& entry : kept) {
    const int slot = table.FindSlot(entry.input).slot;
    EXPECT_EQ(table.at(slot).input, entry.input);
    EXPECT_EQ(table.at(slot).response, entry.response) << entry.input;
  }
}

TEST_F(TableFileTest, EmptyTableSavesAnEmptyFileAndEmptyNameMakesDotDat) {
  dos.SetFile(kTalk, "old");
  Save("talk");
  // A missing file would compare unequal to an empty text, so this also shows that the file exists
  // and that its old content is gone.
  EXPECT_EQ(dos.File(kTalk), "");
  Save("");
  EXPECT_EQ(file.fileName(), "c:\\compiler\\.dat");
  EXPECT_EQ(dos.File("c:\\compiler\\.dat"), "");
}

TEST_F(TableFileTest, SaveIntoAMissingFolderReportsAndWritesNothing) {
  dos.RemoveFolder("c:\\compiler");
  table.at(316) = Slot{"HI", "THERE"};
  keys.TypeLine("talk");
  keys.Type("k");
  // A missing folder counts as a reported error: the key ends the pause and the call returns
  // without throwing.
  file.SaveTable();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Name of file to save data to:? talk", "ErrorHandler Says....",
                         "A file you wanted to process, c:\\compiler\\talk.dat",
                         "Could not be found/created.", kPause}));
  EXPECT_EQ(speaker.phrases, (std::vector<std::string>{"SAVEING DATA", "FILE ERROR"}));
  EXPECT_FALSE(trap.armed());
  EXPECT_FALSE(dos.IsOpen(kTableChannel));
}

TEST_F(TableFileTest, FullDiskAbandonsTheSaveAndKeepsTheOldFile) {
  dos.SetFile(kTalk, "HI,OLD\r\n");
  table.at(0) = Slot{"WZ", "FIRST"};
  table.at(316) = Slot{"HI", "NEW"};
  // The first line, WZ,FIRST with its line end, takes 10 of the 12 bytes; the second needs 8 more.
  // The failure therefore comes after part of the new file has been written.
  dos.FailWritesAfter(12, 61);  // the second line does not fit
  keys.TypeLine("talk");
  keys.Type("k");
  EXPECT_THROW(file.SaveTable(), AbandonToChat);
  EXPECT_EQ(dos.File(kTalk), "HI,OLD\r\n");
  EXPECT_FALSE(dos.IsOpen(kTableChannel));
  // An abandoned command leaves the trap armed; the successful save further down disarms it.
  EXPECT_TRUE(trap.armed());
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
            (std::vector<std::string>{"ErrorHandler Says....", "Sorry, the disk is full.",
                                      "Press any key to quit...."}));

  // The channel is free again: the next save opens it and completes.
  dos.FailWritesAfter(SIZE_MAX, 0);
  Save("talk");
  EXPECT_EQ(dos.File(kTalk), "WZ,FIRST\r\nHI,NEW\r\n");
  EXPECT_FALSE(trap.armed());
}

TEST_F(TableFileTest, FailedLineDropsTheNewFile) {
  dos.SetFile(kTalk, "HI,OLD\r\n");
  table.at(0) = Slot{"WZ", "FIRST"};
  table.at(316) = Slot{"HI", "NEW"};
  // Neither line fits in 3 bytes, so there are two reports and two pauses, hence the two keys.
  // Although the save runs to its end, one failed line is enough to keep the old file.
  dos.FailWritesAfter(3, 75);  // a file error: reported, then the save goes on
  keys.TypeLine("talk");
  keys.Type("kk");
  file.SaveTable();
  EXPECT_EQ(Count("Could not be found/created."), 2);  // one report for each line
  EXPECT_EQ(dos.File(kTalk), "HI,OLD\r\n");
  EXPECT_FALSE(dos.IsOpen(kTableChannel));
  EXPECT_FALSE(trap.armed());
}

TEST_F(TableFileTest, SaveRefusedByAReadOnlyFolderLeavesNothing) {
  CompilerFolderRig<ReadOnlyFolderDos> rig;
  rig.table.at(316) = Slot{"HI", "THERE"};
  rig.keys.TypeLine("talk");
  rig.keys.Type("k");
  EXPECT_THROW(rig.file.SaveTable(), AbandonToChat);
  EXPECT_EQ(rig.Count("You had an Error # 70 "), 1);
  EXPECT_FALSE(rig.dos.File(kTalk).has_value());
  EXPECT_FALSE(rig.dos.IsOpen(kTableChannel));
}

TEST_F(TableFileTest, LoadPlacesEntriesThroughTheLookupAsRead) {
  dos.SetFile(kTalk, "HOW ARE YOU,FINE\r\nWHO ARE YOU,ME\r\nlower,Case kept\r\n");
  Load("talk");
  EXPECT_EQ(table.at(252).input, "HOW ARE YOU");
  // Both questions hash to 252, so the second one read moves on to 253.
  EXPECT_EQ(table.at(253).input, "WHO ARE YOU");
  EXPECT_EQ(table.at(253).response, "ME");
  EXPECT_EQ(table.at(ResponseTable::HashInput("lower")).response, "Case kept");
  EXPECT_EQ(command, "lower");
  EXPECT_EQ(Lines(), std::vector<std::string>{"Name of file to load:? talk"});
  EXPECT_TRUE(speaker.phrases.empty());
  EXPECT_FALSE(trap.armed());
  EXPECT_FALSE(dos.IsOpen(kTableChannel));
}

TEST_F(TableFileTest, ReloadUpdatesEveryEntryAndAddsNothing) {
  table.at(0) = Slot{"WZ", "ONE"};
  table.at(316) = Slot{"HI", "TWO"};
  Save("talk");
  // The changed Response must be replaced by the one in the file. WZ is announced as updated too,
  // although its text is the same.
  table.at(316).response = "CHANGED";
  Load("talk");
  EXPECT_EQ(table.at(316).response, "TWO");
  EXPECT_EQ(UsedSlots(), 2);
  const std::vector<std::string> lines = Lines();
  // The first two lines are the file name questions of the save and the load.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{"WZhas been updated!", "HIhas been updated!"}));
}

TEST_F(TableFileTest, EmptyInputAndRepeatedInputAreUpdates) {
  // An empty Input hashes to slot 0 and equals the empty text there, so it counts as a match: the
  // Response is stored, but the slot stays empty because its state depends on the Input. HI is new
  // the first time and an update the second.
  dos.SetFile(kTalk, ",NOBODY\r\nHI,FIRST\r\nHI,SECOND\r\n");
  Load("talk");
  EXPECT_EQ(table.at(0).response, "NOBODY");
  EXPECT_TRUE(table.IsEmpty(0));
  EXPECT_EQ(table.at(316).response, "SECOND");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Name of file to load:? talk", "has been updated!",
                                               "HIhas been updated!"}));
}

TEST_F(TableFileTest, LoadReusesTheFirstDeletedSlotOnThePath) {
  table.at(252) = Slot{std::string(ResponseTable::kDeletedMark), "OLD"};
  dos.SetFile(kTalk, "WHO ARE YOU,ME\r\n");
  Load("talk");
  // The lookup goes on to the empty slot 253, but the entry is placed in the deleted slot it
  // passed.
  EXPECT_EQ(table.at(252).input, "WHO ARE YOU");
  EXPECT_EQ(Count(kReclaim), 1);
}

TEST_F(TableFileTest, LineFeedOnlyFilesPairTheFieldsByCommas) {
  dos.SetFile(kTalk, "A,1\nB,2\nC,3");
  Load("talk");
  // A line feed alone does not end a field and is dropped, so the fields are A, 1B, 2C and 3. They
  // pair up as two entries, and the end of the file closes the last field.
  EXPECT_EQ(table.at(table.FindSlot("A").slot).response, "1B");
  EXPECT_EQ(table.at(table.FindSlot("2C").slot).response, "3");
  EXPECT_EQ(UsedSlots(), 2);
}

TEST_F(TableFileTest, ZeroBytesAreDroppedAndFiveMegabyteLinesKept) {
  const std::string big(5'000'000, 'B');
  dos.SetFile(kTalk, "H\0I,TH\0ERE\r\n"s + big + ",x\r\n");
  Load("talk");
  EXPECT_EQ(table.at(316).response, "THERE");
  const ResponseTable::Lookup found = table.FindSlot(big);
  EXPECT_EQ(table.at(found.slot).input, big);
  EXPECT_EQ(command, big);
  Save("copy");
  // HI,THERE with its line end is 10 bytes now that the zero bytes are gone; the long Input adds
  // 5,000,000, and the comma, x and line end add 4.
  EXPECT_EQ(dos.File("c:\\compiler\\copy.dat")->size(), 10u + 5'000'000u + 4);
}

TEST_F(TableFileTest, FileEndingAfterAnInputAbandonsTheLoad) {
  struct Case {
    std::string bytes;
    std::string lastInput;
    int stored;
  };
  // In the last case the extra comma shifts the pairs: A with has, comma with C, and then 3 has no
  // partner. The pairs completed before the failure stay in the table.
  for (const Case& c : {Case{"A,1\r\nB\r\n", "B", 1}, Case{"A,1\r\n\r\n", "", 1},
                        Case{"A,has, comma\r\nC,3\r\n", "3", 2}}) {
    MemoryRig rig;
    rig.dos.SetFile(kTalk, c.bytes);
    rig.keys.TypeLine("talk");
    rig.keys.Type("k");
    EXPECT_THROW(rig.LoadTable(), AbandonToChat);
    EXPECT_EQ(rig.command, c.lastInput);
    EXPECT_EQ(rig.UsedSlots(), c.stored);
    EXPECT_EQ(rig.Count("You had an Error # 62 "), 1);
    EXPECT_EQ(rig.speaker.phrases, (std::vector<std::string>{"THERE WAS AN ERROR", "GOOD BYE"}));
    EXPECT_TRUE(rig.trap.armed());
    EXPECT_FALSE(rig.dos.IsOpen(kTableChannel));

    // The channel was released: a later load opens the file again.
    rig.dos.SetFile(kTalk, "Z,9\r\n");
    rig.Load("talk");
    EXPECT_EQ(rig.command, "Z");
    EXPECT_FALSE(rig.trap.armed());
  }
}

TEST_F(TableFileTest, MissingFileIsReportedAndNothingChanges) {
  keys.TypeLine("nothere");
  keys.Type("k");
  LoadTable();
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Name of file to load:? nothere", "ErrorHandler Says....",
                                      "A file you wanted to process, c:\\compiler\\nothere.dat",
                                      "Could not be found/created.", kPause}));
  // No Input was read, so the rig leaves the command as it was.
  EXPECT_EQ(command, "LOAD");
  EXPECT_EQ(UsedSlots(), 0);
  EXPECT_FALSE(trap.armed());
}

TEST_F(TableFileTest, StopAsLastInputIsLeftInTheCommand) {
  dos.SetFile(kTalk, "HI,THERE\r\nSTOP,NOW\r\n");
  Load("talk");
  EXPECT_EQ(command, "STOP");
}

TEST_F(TableFileTest, NoEmptySlotGivesTheNoticeOnly) {
  FillExcept({});
  // A deleted slot does not count as space here: the load gives up before asking for a name, which
  // is why no key is taken.
  table.at(5).input = ResponseTable::kDeletedMark;
  LoadTable();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Sorry, but there is no space available in the array.",
                         "Try saving your data, stopping this program, resizing\"ArraySize%\",",
                         "reloading the saved data, and then retry this load."}));
  EXPECT_EQ(keys.taken(), 0);
  EXPECT_FALSE(trap.armed());
}

TEST_F(TableFileTest, LastFreeSlotUsedEndsTheLoadWithTheFilledMessages) {
  // Once the last empty slot is used, the load stops without checking whether the file has more,
  // so both files give the same messages.
  for (const std::string bytes : {"HI,THERE\r\nMORE,X\r\n", "HI,THERE\r\n"}) {
    MemoryRig rig;
    rig.FillExcept({316});
    rig.dos.SetFile(kTalk, bytes);
    rig.keys.TypeLine("talk");
    rig.keys.Type("k");
    rig.LoadTable();
    EXPECT_TRUE(rig.keys.empty());
    EXPECT_EQ(rig.table.at(316).input, "HI");
    EXPECT_EQ(rig.command, "HI");  // MORE is never read
    const std::vector<std::string> lines = rig.Lines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{
                  kFilled, "Some data was not loaded from the file you selected.", "",
                  "Sorry, but there is no space available in the array.",
                  "Try saving your data, stopping this program, resizing\"ArraySize%\",",
                  "reloading the saved data, and then retry this load.", kPause}));
    EXPECT_FALSE(rig.trap.armed());
    EXPECT_FALSE(rig.dos.IsOpen(kTableChannel));
  }
}

TEST_F(TableFileTest, FullPathDuringALoadOffersADumpAndStops) {
  // One empty slot is enough to let the load start, but the path of HI runs to the seek limit
  // without meeting it. WZ would have fitted in slot 0, yet the load stops before storing it.
  FillExcept({0});  // slot 0 is a home slot only: HI never reaches it
  dos.SetFile(kTalk, "HI,THERE\r\nWZ,LATER\r\n");
  keys.TypeLine("talk");
  keys.TypeLine("what");
  keys.TypeLine("n");
  // One pause follows the declined dump and the other comes after the closing messages.
  KeysForPauses(2);
  LoadTable();
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(command, "HI");
  EXPECT_TRUE(table.IsEmpty(0));
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 6),
            (std::vector<std::string>{"The data base is full and/or needs to be resized",
                                      "Do you want to see a data base dump (Y/N)? what",
                                      "Please Enter A Y for Yes or a N for NO.",
                                      "Do you want to see a data base dump (Y/N)? n", kPause}));
  EXPECT_EQ(lines[6], kFilled);
  EXPECT_EQ(lines.back(), kPause);
}

}  // namespace
}  // namespace votri::testing
