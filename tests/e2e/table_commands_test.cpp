// The real program in its stream console: DUMP, SORT, ANALYSE, SAVE and LOAD through the
// command menu, the table files on the drive byte for byte, and the error trap around them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_drive.h"
#include "support/words_file.h"
#include "table/response_table.h"
#include "support/files.h"
#include "support/program_texts.h"

namespace votri {
namespace {

namespace fs = std::filesystem;
using testing::FileBytes;

constexpr std::string_view kStartUp = testing::kStartUpText;
constexpr std::string_view kPrompt = testing::kMenuPrompt;
const std::string kPause = std::string(testing::kPausePrompt) + "\n";
constexpr std::string_view kNoSpace =
    "Sorry, but there is no space available in the array.\n"
    "Try saving your data, stopping this program, resizing\"ArraySize%\",\n"
    "reloading the saved data, and then retry this load.\n";
constexpr std::string_view kFilled =
    "The data base has been completely filled.\n"
    "Some data was not loaded from the file you selected.\n"
    "\n";
constexpr std::string_view kError62 =
    "ErrorHandler Says....\n"
    "You had an Error # 62 \n"
    "Press any key to quit....\n";
// A chat turn on an empty statement: the echo screens and the two count lines.
constexpr std::string_view kEmptyChatTurn =
    "your statement ? \n\f\n\f\n\n\nbecomes :-\n\n\n\n"
    "As the spaces were stripped out when the text was put into the array\n"
    "putting it back together again results in :-\n\n\n\n"
    "So the spaces have to be added :-\n\n \n\f\n\f\n"
    "Their were 0 spaces\n"
    "and 1 words in the sentance\n";
constexpr std::string_view kSortStart = "Converting the data into a linear array....\n";
constexpr std::string_view kSortHeader = "Order         Input         Response      Place in ta$\n";

// Every word the scenarios speak, so that no teaching dialogue starts.
std::string Words() {
  return testing::SilentWords(
      {"I DONT KNOW A RESPONSE FOR", "TYPE A RESPONSE OR PRESS ENTER TO CONTINUE",
       "IT IS GOOD TO KNOW SOME THINGS", "DUMPING", "SORTING DATA",
       "ONE ITEM FOUND THE SORT WILL BE SKIPPED THIS TIME", "ANALIZING DATA",
       "SORRY BUT THERE IS NO DATA TO ANALYSE", "SAVEING DATA", "FILE ERROR",
       "THERE WAS AN ERROR", "GOOD BYE", "SORRY DISK IS FULL", "I ONLY LEARN WHAT YOU TEACH ME",
       "HOW ARE YOU WHO HELLO HI WELL OK THERE FINE"});
}

// The menu prompt and the line typed at it, as the stream shows them.
std::string Typed(std::string_view command) {
  return std::string(kPrompt) + std::string(command) + "\n";
}

// Keys for the pauses: Enter, one byte each.
std::string Keys(int count) { return std::string(static_cast<std::size_t>(count), '\n'); }

std::string Repeat(std::string_view text, int count) {
  std::string result;
  for (int i = 0; i < count; ++i) result += text;
  return result;
}

// One screen line: each text starting at its column, blanks between.
std::string Line(std::initializer_list<std::pair<std::size_t, std::string_view>> items) {
  std::string line;
  for (const auto& [column, text] : items) {
    line.resize(std::max(line.size(), column), ' ');
    line += text;
  }
  return line + "\n";
}

std::string DumpRow(int slot, std::string_view input = {}, std::string_view response = {}) {
  const std::string number = " " + std::to_string(slot);
  return Line({{0, number}, {14, input}, {28, response}});
}

std::string SortRow(int position, std::string_view input, std::string_view response, int slot) {
  const std::string number = " " + std::to_string(position);
  const std::string place = " " + std::to_string(slot) + " ";
  return Line({{0, number}, {14, input}, {28, response}, {42, place}});
}

std::string EmptyDump() {
  std::string rows;
  for (int slot : ResponseTable::kSlots) {
    rows += DumpRow(slot);
    if (slot % 22 == 21) rows += kPause;
  }
  return rows + std::string(kPause);
}

// One letter per listed line: R for a row (it starts with its number), P for a pause.
std::string Shape(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string shape;
  for (std::string line; std::getline(in, line);) {
    if (line + "\n" == kPause) shape += 'P';
    if (line.size() > 1 && line[0] == ' ' && std::isdigit(static_cast<unsigned char>(line[1])))
      shape += 'R';
  }
  return shape;
}

// What stands between the first from and the next to after it.
std::string Between(const std::string& text, std::string_view from, std::string_view to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return "(not found: " + std::string(from) + ")";
  const std::size_t begin = start + from.size();
  return text.substr(begin, text.find(to, begin) - begin);
}

std::string Head(const std::string& text, std::size_t size) { return text.substr(0, size); }
std::string Tail(const std::string& text, std::size_t size) {
  return text.substr(text.size() - std::min(size, text.size()));
}

std::size_t Count(std::string_view text, std::string_view piece) {
  std::size_t count = 0;
  for (std::size_t at = text.find(piece); at != std::string_view::npos;
       at = text.find(piece, at + piece.size()))
    ++count;
  return count;
}

// A table file of "Input,Response" CR LF lines.
std::string TableLines(const std::vector<std::string>& inputs, std::string_view response) {
  std::string file;
  for (const auto& input : inputs) file += input + "," + std::string(response) + "\r\n";
  return file;
}

class TableCommands : public ::testing::Test {
 protected:
  void SetUp() override { testing::PrepareDrive(drive(), Words()); }

  // The drive lies one folder down, so that a test can place files outside it.
  fs::path drive() const { return outside.root() / "C"; }
  fs::path TablePath(const std::string& name) const {
    return drive() / "compiler" / (name + ".dat");
  }
  void WriteTable(const std::string& name, std::string_view bytes) const {
    std::ofstream(TablePath(name), std::ios::binary) << bytes;
  }

  // The run's output after the start-up lines, which every run shares. Every scenario
  // ends when its input ends, which ends the program normally.
  std::string Run(const std::string& input, long fileSizeLimit = -1) const {
    const testing::RunResult r = testing::RunProgram(
        {"--drive-c", drive().string(), "--console", "stream", "--audio", "none"}, input, {},
        60, fileSizeLimit);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, kStartUp.size()), kStartUp);
    return r.out.substr(std::min(r.out.size(), kStartUp.size()));
  }

  testing::TempDrive outside;
};

// ---- Listings ----

TEST_F(TableCommands, DumpOfAnEmptyTableListsEverySlotAndPausesEveryTwentyTwoRows) {
  const std::string out = Run("dump\n" + Keys(25));
  EXPECT_EQ(out, Typed("dump") + EmptyDump() + std::string(kPrompt));
  EXPECT_EQ(Count(out, kPause), 25u);
  EXPECT_EQ(Shape(out), Repeat(std::string(22, 'R') + "P", 24) + "RRRRP");
}

TEST_F(TableCommands, ListingsShowEntriesInSlotAndInputOrder) {
  WriteTable("listing",
             "HELLO,HI\r\nABC,A\r\nZOO,Z\r\nabc,lower\r\nAB,B\r\n"
             "A VERY LONG STATEMENT INDEED,ITS RESPONSE RUNS ON PAST THE LINE END\r\n");
  // HI is taught and deleted at the menu: DUMP shows the mark and the old response.
  const std::string out =
      Run("load\nlisting\nhi\nthere\nhi\nd\ndump\n" + Keys(25) + "sort\n" + Keys(1));
  const std::string dump = Between(out, "dump\n", kPrompt);
  EXPECT_NE(dump.find(DumpRow(324, "HELLO", "HI")), std::string::npos) << dump;
  EXPECT_NE(dump.find(Line({{0, " 316"}, {14, "EXPLETIVE DELETED"}, {42, "THERE"}})),
            std::string::npos);
  // A 28-character Input ends on a zone start, so a whole empty zone follows; the long
  // Response does not fit the rest of the line and starts the next one.
  EXPECT_NE(dump.find(" 36           A VERY LONG STATEMENT INDEED              \n"
                      "ITS RESPONSE RUNS ON PAST THE LINE END\n"),
            std::string::npos);
  // The wrapped row counts once towards the pauses.
  EXPECT_EQ(Shape(dump), Repeat(std::string(22, 'R') + "P", 24) + "RRRRP");

  EXPECT_EQ(Between(out, "sort\n", kPrompt),
            std::string(kSortStart) + "Sorting 6 items.  Please Wait.....\n" +
                std::string(kSortHeader) +
                " 0            A VERY LONG STATEMENT INDEED              \n"
                "ITS RESPONSE RUNS ON PAST THE LINE END     36 \n" +
                SortRow(1, "AB", "B", 169) + SortRow(2, "ABC", "A", 441) +
                SortRow(3, "HELLO", "HI", 324) + SortRow(4, "ZOO", "Z", 439) +
                SortRow(5, "abc", "lower", 414) + std::string(kPause));
}

TEST_F(TableCommands, SortAnnouncesWhatItFound) {
  struct Case {
    const char* file;
    std::string listing;
  };
  const Case cases[] = {
      {"", std::string(kSortStart) + "No Data Was Found To Display.\n"},
      {"HELLO,HI\r\n", std::string(kSortStart) +
                           "1 item found, the sort will be skipped this time....\n" +
                           std::string(kSortHeader) + SortRow(0, "HELLO", "HI", 324)},
      {"ZOO,Z\r\nABC,A\r\n", std::string(kSortStart) + "Sorting 2 items.  Please Wait.....\n" +
                                 std::string(kSortHeader) + SortRow(0, "ABC", "A", 441) +
                                 SortRow(1, "ZOO", "Z", 439)},
  };
  for (const Case& c : cases) {
    WriteTable("entries", c.file);
    EXPECT_EQ(Run("load\nentries\nsort\n" + Keys(1)),
              Typed("load") + "Name of file to load:? entries\n" + Typed("sort") + c.listing +
                  std::string(kPause) + std::string(kPrompt))
        << c.file;
  }
}

TEST_F(TableCommands, SortPausesAfterTheTwentySecondRowAndAtTheEnd) {
  const std::pair<int, std::string> cases[] = {{22, std::string(22, 'R') + "PP"},
                                               {23, std::string(22, 'R') + "PRP"}};
  for (const auto& [count, shape] : cases) {
    std::vector<std::string> inputs;
    for (int i = 0; i < count; ++i) inputs.push_back("N" + std::to_string(100 + i));
    WriteTable("many", TableLines(inputs, "R"));
    const std::string out = Run("load\nmany\nsort\n" + Keys(2));
    const std::string listing = Between(out, "sort\n", kPrompt);
    EXPECT_EQ(Shape(listing), shape) << listing;
    EXPECT_NE(listing.find("Sorting " + std::to_string(count) + " items."), std::string::npos);
    EXPECT_EQ(Tail(out, kPrompt.size()), kPrompt);
  }
}

// ---- Analysis ----

constexpr std::string_view kAnalysisStart = "Analysis Begins.... Please Wait.....\n";

TEST_F(TableCommands, AnalysisOfSeeksOneOneThreeFour) {
  // WZ, ZW and XY share home slot 0 (code sums of 177); MOO has home slot 1, so the probe
  // path 0, 1, 3, 7 gives seeks 1, 1, 3 and 4 in slot order.
  WriteTable("seeks", "WZ,ONE\r\nMOO,TWO\r\nZW,THREE\r\nXY,FOUR\r\n");
  EXPECT_EQ(Between(Run("load\nseeks\nanalyse\n" + Keys(1)), "analyse\n", kPrompt),
            std::string(kAnalysisStart) +
                "Access Analysis.....\n"
                "Number Of Entries = 4 \n"
                "Percent Full = 0 %\n"
                "Average Access = 2.25 Seeks.\n"
                "Standard Deviation = 1.299038 \n"
                "Best Access = 1 Seeks On WZ.\n"
                "Worst Access = 4 Seeks On XY.\n" +
                std::string(kPause));
}

TEST_F(TableCommands, AnalysisAgreesWithTheMenusThoughtCycles) {
  // Three anagrams share home slot 252 and take slots 252, 253 and 255; deleting the
  // second leaves seeks 1 and 3 on that path, and HI is found at once in slot 316.
  const std::string out = Run(
      "how are you\nfine\nwho are you\nwell\nyou are who\nok\nhi\nthere\n"
      "who are you\nd\nanalyse\n" +
      Keys(1));
  for (const char* cycles : {"how are you\n\nIt took  1 thought", "who are you\n\nIt took  2 thought",
                             "you are who\n\nIt took  3 thought", "hi\n\nIt took  1 thought"})
    EXPECT_NE(out.find(cycles), std::string::npos) << cycles;
  EXPECT_EQ(Between(out, "analyse\n", kPrompt),
            std::string(kAnalysisStart) +
                "Access Analysis.....\n"
                "Number Of Entries = 3 \n"
                "Percent Full = 0 %\n"
                "Average Access = 1.666667 Seeks.\n"
                "Standard Deviation = .9428091 \n"
                "Best Access = 1 Seeks On HOW ARE YOU.\n"
                "Worst Access = 3 Seeks On YOU ARE WHO.\n" +
                std::string(kPause));
}

TEST_F(TableCommands, AnalysisOfAnEmptyOrOnlyDeletedTable) {
  const std::string out = Run("analyse\n" + Keys(1) + "hi\nthere\nhi\nd\nanalyse\n" + Keys(1));
  const std::string noData =
      std::string(kAnalysisStart) + "No Data To Analyze.  Sorry.\n" + std::string(kPause);
  const std::string twice = Typed("analyse") + noData + std::string(kPrompt);
  EXPECT_EQ(Head(out, twice.size()), twice);
  EXPECT_EQ(Tail(out, twice.size()), twice);
}

// ---- Table files ----

TEST_F(TableCommands, SaveWritesSlotOrderAndALoadIntoAnEmptyTableReproducesIt) {
  // File order is not slot order: WHO ARE YOU takes home slot 252, HOW ARE YOU 253.
  // Bytes above 127 go through unchanged.
  WriteTable("source", "abc,def\r\nWHO ARE YOU,WELL\r\n\xE9T\xE9,CAF\xE9\r\nHOW ARE YOU,FINE\r\n");
  const std::string first =
      Run("load\nsource\nhello\ngreetings\ndump\n" + Keys(25) + "save\nsaved\n");
  const std::string save =
      Typed("save") + "Name of file to save data to:? saved\n" + std::string(kPrompt);
  EXPECT_EQ(Tail(first, save.size()), save);
  EXPECT_EQ(FileBytes(TablePath("saved")),
            "WHO ARE YOU,WELL\r\nHOW ARE YOU,FINE\r\nHELLO,GREETINGS\r\n\xE9T\xE9,CAF\xE9\r\n"
            "abc,def\r\n");

  const std::string second = Run("load\nsaved\ndump\n" + Keys(25));
  const std::string dump = Between(second, "dump\n", kPrompt);
  EXPECT_EQ(dump, Between(first, "dump\n", kPrompt));
  EXPECT_NE(dump.find(DumpRow(252, "WHO ARE YOU", "WELL") + DumpRow(253, "HOW ARE YOU", "FINE")),
            std::string::npos);
}

TEST_F(TableCommands, SavingAnEmptyTableReplacesTheFileWithNoBytes) {
  WriteTable("empty", "OLD,CONTENT\r\n");
  EXPECT_EQ(Run("save\nempty\nload\nempty\n"),
            Typed("save") + "Name of file to save data to:? empty\n" + Typed("load") +
                "Name of file to load:? empty\n" + std::string(kPrompt));
  EXPECT_TRUE(fs::exists(TablePath("empty")));
  EXPECT_EQ(fs::file_size(TablePath("empty")), 0u);
}

TEST_F(TableCommands, AResponseWithACommaIsSavedInQuotesAndComesBack) {
  // WHO ARE YOU (slot 253) gets a Response with a comma, typed in quotes; HI is deleted
  // and is not saved.
  Run("how are you\nfine\nwho are you\n\"well, so\"\nhello\ngreetings\nhi\nok\nhi\nd\n"
      "save\nkept\n");
  EXPECT_EQ(FileBytes(TablePath("kept")),
            "HOW ARE YOU,FINE\r\nWHO ARE YOU,\"WELL, SO\"\r\nHELLO,GREETINGS\r\n");

  // Read back into the empty table of a new run, every entry is there as it was.
  const std::string out = Run("load\nkept\nsort\n" + Keys(1));
  EXPECT_EQ(out, Typed("load") + "Name of file to load:? kept\n" + std::string(kPrompt) +
                     "sort\n" + std::string(kSortStart) + "Sorting 3 items.  Please Wait.....\n" +
                     std::string(kSortHeader) + SortRow(0, "HELLO", "GREETINGS", 324) +
                     SortRow(1, "HOW ARE YOU", "FINE", 252) +
                     SortRow(2, "WHO ARE YOU", "WELL, SO", 253) + std::string(kPause) +
                     std::string(kPrompt));
}

// A FIFO in the place of a table file is refused at the open, for LOAD and for SAVE alike,
// without waiting for the other end: the file error of the table commands, and the FIFO
// stays.
TEST_F(TableCommands, AFifoForATableFileIsAnAccessError) {
  ASSERT_EQ(mkfifo(TablePath("fifo").c_str(), 0644), 0);
  const std::string out = Run("load\nfifo\n" + Keys(1) + "\nsave\nfifo\n" + Keys(1));
  EXPECT_EQ(Count(out, "A file you wanted to process, c:\\compiler\\fifo.dat\n"
                     "Could not be found/created.\n"),
            2u)
      << out;
  EXPECT_TRUE(fs::is_fifo(TablePath("fifo")));
}

TEST_F(TableCommands, LoadReadsFieldsAsTheFileHoldsThem) {
  struct Case {
    const char* what;
    std::string name;
    std::optional<std::string> file;  // none: no such file
    std::string typedAfterName;
    std::string shown;  // everything after the echoed name
  };
  const std::string sortThenEnd = "sort\n" + Keys(1);
  const auto sorted = [](std::string rows) {
    return std::string(kPrompt) + "sort\n" + std::string(kSortStart) + rows + std::string(kPause) +
           std::string(kPrompt);
  };
  const std::string twoSorted = "Sorting 2 items.  Please Wait.....\n" + std::string(kSortHeader);
  const std::string oneSorted =
      "1 item found, the sort will be skipped this time....\n" + std::string(kSortHeader);
  const Case cases[] = {
      {"the same Input twice", "twice", "A,1\r\nA,2\r\n", sortThenEnd,
       "Ahas been updated!\n" + sorted(oneSorted + SortRow(0, "A", "2", 508))},
      {"a line starting with a comma updates the empty slot 0, which stays free", "comma",
       ",X\r\nWZ,ONE\r\n", sortThenEnd,
       "has been updated!\n" + sorted(oneSorted + SortRow(0, "WZ", "ONE", 0))},
      {"LF-only lines run together", "unix", "A,B\nC,D\nE,F\n", sortThenEnd,
       sorted(twoSorted + SortRow(0, "A", "BC", 508) + SortRow(1, "DE", "F", 184))},
      {"a last line without a comma", "short", "A,B\r\nC\r\n", Keys(1) + "\n" + sortThenEnd,
       std::string(kError62) + std::string(kEmptyChatTurn) +
           sorted(oneSorted + SortRow(0, "A", "B", 508))},
      {"a missing file", "missing", std::nullopt, Keys(1),
       "ErrorHandler Says....\n"
       "A file you wanted to process, c:\\compiler\\missing.dat\n"
       "Could not be found/created.\n" +
           std::string(kPause) + std::string(kPrompt)},
      {"a name DOS forbids", "a*b", std::nullopt, Keys(1),
       "ErrorHandler Says....\n"
       "A file you wanted to process, c:\\compiler\\a*b.dat\n"
       "Could not be found/created.\n" +
           std::string(kPause) + std::string(kPrompt)},
      {"a last Input STOP without its Response: the chat goes on after the abandon", "stop2",
       "A,B\r\nSTOP\r\n", Keys(1) + "\n\n",
       std::string(kError62) + std::string(kEmptyChatTurn) + std::string(kEmptyChatTurn) +
           "your statement ? "},
      {"a last Input STOP ends the menu", "stop", "A,B\r\nSTOP,GO\r\n", "\n",
       std::string(kEmptyChatTurn) + "your statement ? "},
  };
  for (const Case& c : cases) {
    if (c.file) WriteTable(c.name, *c.file);
    EXPECT_EQ(Run("load\n" + c.name + "\n" + c.typedAfterName),
              Typed("load") + "Name of file to load:? " + c.name + "\n" + c.shown)
        << c.what;
  }
}

TEST_F(TableCommands, LoadReclaimsADeletedSlotOnTheWay) {
  WriteTable("who", "WHO ARE YOU,WELL\r\n");
  const std::string out =
      Run("how are you\nfine\nhow are you\nd\nload\nwho\nsort\n" + Keys(1));
  EXPECT_EQ(Between(out, "Name of file to load:? who\n", kPrompt),
            "We are reclaiming unused space!  Ain't it great!\n");
  EXPECT_NE(out.find(SortRow(0, "WHO ARE YOU", "WELL", 252)), std::string::npos) << out;
}

TEST_F(TableCommands, ADiskFullDuringASaveKeepsTheOldFile) {
  std::vector<std::string> inputs;
  for (int i = 0; i < 100; ++i) inputs.push_back("E" + std::to_string(100 + i));
  WriteTable("source", TableLines(inputs, std::string(300, 'R')));
  WriteTable("old", "OLD,FILE\r\n");
  // The table takes some 30 KB; files may not grow past 16 KB. After the one chat turn
  // the channel is free again for a LOAD.
  EXPECT_EQ(Run("load\nsource\nsave\nold\n" + Keys(1) + "\nload\nold\n", 16 * 1024),
            Typed("load") + "Name of file to load:? source\n" + Typed("save") +
                "Name of file to save data to:? old\n"
                "ErrorHandler Says....\n"
                "Sorry, the disk is full.\n"
                "Press any key to quit....\n" +
                std::string(kEmptyChatTurn) + Typed("load") + "Name of file to load:? old\n" +
                std::string(kPrompt));
  EXPECT_EQ(FileBytes(TablePath("old")), "OLD,FILE\r\n");
  for (const auto& entry : fs::directory_iterator(drive() / "compiler"))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(TableCommands, SaveUnderANameDosForbidsWritesNothing) {
  EXPECT_EQ(Run("save\na*b\n" + Keys(1)), Typed("save") + "Name of file to save data to:? a*b\n" +
                                     "ErrorHandler Says....\n"
                                     "A file you wanted to process, c:\\compiler\\a*b.dat\n"
                                     "Could not be found/created.\n" +
                                     std::string(kPause) + std::string(kPrompt));
  for (const auto& entry : fs::directory_iterator(drive() / "compiler"))
    if (entry.path().extension() == ".dat") {
      EXPECT_EQ(entry.path().filename(), "Words.dat");
    }
}

// The word list's files are the program's own: a SAVE under their name, in any case or
// path, is refused as a file it cannot create, and the table stays to be saved elsewhere.
TEST_F(TableCommands, SaveUnderTheWordListsNameKeepsTheWordList) {
  const std::string words = FileBytes(drive() / "compiler" / "Words.dat");
  for (const std::string name : {"words", "WORDS", "spkfiles\\Words", "..\\compiler\\words"}) {
    SCOPED_TRACE(name);
    const std::string out = Run("hello\ngreetings\nsave\n" + name + "\n" + Keys(1) + "\nsave\nkept\n");
    EXPECT_NE(out.find("Name of file to save data to:? " + name + "\n"
                       "ErrorHandler Says....\n"
                       "A file you wanted to process, c:\\compiler\\" + name + ".dat\n"
                       "Could not be found/created.\n"),
              std::string::npos) << out;
    EXPECT_EQ(FileBytes(drive() / "compiler" / "Words.dat"), words);
    EXPECT_EQ(FileBytes(drive() / "compiler" / "SPKFILES" / "Words.dat"), words);
    EXPECT_EQ(FileBytes(TablePath("kept")), "HELLO,GREETINGS\r\n");
  }
}

TEST_F(TableCommands, NamesClimbingOutOfTheFolderStayOnTheDrive) {
  std::ofstream(outside.root() / "secret.dat", std::ios::binary) << "OUT,SIDE\r\n";
  std::ofstream(drive() / "secret.dat", std::ios::binary) << "IN,SIDE\r\n";
  const std::string out = Run("load\n..\\..\\secret\nsort\n" + Keys(1) + "save\n../../../copy\n");
  EXPECT_NE(out.find(SortRow(0, "IN", "SIDE", 499)), std::string::npos) << out;
  EXPECT_EQ(out.find("OUT"), std::string::npos);
  EXPECT_EQ(FileBytes(drive() / "copy.dat"), "IN,SIDE\r\n");
  EXPECT_FALSE(fs::exists(outside.root() / "copy.dat"));
}

// ---- The error trap beyond the table files ----

// Teaching the unknown word ZEBRA ends in a failed append when SPKFILES is missing.
constexpr std::string_view kTeachZebra = "zebra\n\ny\n";
constexpr std::string_view kZebraAppend =
    "was this correct ''zebra''?  (Y/N)? y\n"
    "Teaching the program a new word...\n";

TEST_F(TableCommands, ErrorsOutsideTheTrapEndTheProgram) {
  fs::remove_all(drive() / "compiler" / "SPKFILES");
  WriteTable("entries", "A,B\r\n");
  // Before any LOAD, and after one that ran to its end.
  for (const std::string before : {"", "load\nentries\n"}) {
    const testing::RunResult r = testing::RunProgram(
        {"--drive-c", drive().string(), "--console", "stream", "--audio", "none"},
        before + std::string(kTeachZebra) + Keys(1));
    EXPECT_EQ(r.status, 1);
    const std::string stop =
        std::string(kZebraAppend) + "Path not found\n\nHit any key to return to system\n";
    EXPECT_EQ(Tail(r.out, stop.size()), stop) << before;
  }
}

TEST_F(TableCommands, AnAbandonedLoadLeavesTheTrapArmed) {
  fs::remove_all(drive() / "compiler" / "SPKFILES");
  WriteTable("short", "A,B\r\nC\r\n");
  // The failed append is a file error reported with the table file's name; the statement
  // dialogue goes on with its next step and stores the response.
  const std::string out = Run("load\nshort\n" + Keys(1) + "\n" + std::string(kTeachZebra) +
                              Keys(1) + "fine\nzebra\n\n");
  const std::string expected =
      std::string(kZebraAppend) +
      "ErrorHandler Says....\n"
      "A file you wanted to process, c:\\compiler\\short.dat\n"
      "Could not be found/created.\n" +
      std::string(kPause) + "Type a response or Just Press \"ENTER\" To Continue.? fine\n" +
      Typed("zebra") + "\nIt took  1 thought cycles to determine that\n\n"
      "FINE.\nChange,Delete,or enter? \n" + std::string(kPrompt);
  EXPECT_EQ(Tail(out, expected.size()), expected);
}

// Names whose lookups, done in this order on an empty table, fill every slot.
std::vector<std::string> NamesFillingTheTable() {
  ResponseTable table;
  std::vector<std::string> names;
  for (int i = 0; names.size() < ResponseTable::kSlotCount && i < 1000000; ++i) {
    std::string name;
    for (int n = i + 1; n > 0; n /= 26) name += static_cast<char>('A' + n % 26);
    const ResponseTable::Lookup found = table.FindSlot(name);
    if (found.seeks >= ResponseTable::kSeekLimit || !table.IsEmpty(found.slot)) continue;
    table.at(found.slot) = {name, "OK"};
    names.push_back(name);
  }
  return names;
}

TEST_F(TableCommands, AFullTableRefusesTheNextLoad) {
  const std::vector<std::string> names = NamesFillingTheTable();
  ASSERT_EQ(names.size(), std::size_t{ResponseTable::kSlotCount});
  WriteTable("full", TableLines(names, "OK"));
  WriteTable("more", "MORE,DATA\r\n");
  // The last entry of the file takes the last slot: the filled notice still shows. A
  // deleted slot is no empty slot, so the next LOAD asks for no name.
  const std::string out =
      Run("load\nfull\n" + Keys(1) + names[0] + "\nd\nload\nanalyse\n" + Keys(1));
  EXPECT_EQ(Between(out, "Name of file to load:? full\n", kPrompt),
            std::string(kFilled) + std::string(kNoSpace) + std::string(kPause));
  EXPECT_NE(out.find("Entry has been deleted.\n" + Typed("load") + std::string(kNoSpace) +
                     Typed("analyse")),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Number Of Entries = 531 \nPercent Full = 99 %\n"), std::string::npos);
}

TEST_F(TableCommands, AFullProbePathStopsTheLoadWithTheDumpOffer) {
  // 101 three-letter names with the code sum 234 share home slot 63: the first 99 fill
  // its probe path and the 100th finds the table full.
  std::vector<std::string> names;
  for (char a = 'A'; a <= 'Z' && names.size() < 101; ++a)
    for (char b = 'A'; b <= 'Z' && names.size() < 101; ++b) {
      const int c = 234 - a - b;
      if (c >= 'A' && c <= 'Z') names.push_back({a, b, static_cast<char>(c)});
    }
  ASSERT_EQ(names.size(), 101u);
  WriteTable("path", TableLines(names, "P"));
  const std::string out =
      Run("load\npath\nmaybe\n\ny\n" + Keys(25) + Keys(2) + "analyse\n" + Keys(1));
  const std::string offer = "Do you want to see a data base dump (Y/N)? ";
  const std::string retry = "Please Enter A Y for Yes or a N for NO.\n";
  const std::string load = Between(out, "Name of file to load:? path\n", kPrompt);
  const std::string dialogue = "The data base is full and/or needs to be resized\n" + offer +
                               "maybe\n" + retry + offer + "\n" + retry + offer + "y\n";
  EXPECT_EQ(Head(load, dialogue.size()), dialogue);
  // The dump with its pauses, the pause after the answer, then the filled notice.
  EXPECT_EQ(Shape(load), Repeat(std::string(22, 'R') + "P", 24) + "RRRRPPP");
  const std::string end = DumpRow(531) + std::string(kPause) + std::string(kPause) +
                          std::string(kFilled) + std::string(kNoSpace) + std::string(kPause);
  EXPECT_EQ(Tail(load, end.size()), end);
  EXPECT_EQ(Between(out, "analyse\n", kPrompt),
            std::string(kAnalysisStart) + "Access Analysis.....\n"
                "Number Of Entries = 99 \n"
                "Percent Full = 18 %\n"
                "Average Access = 50 Seeks.\n"
                "Standard Deviation = 28.57738 \n"
                "Best Access = 1 Seeks On " + names[0] + ".\n"
                "Worst Access = 99 Seeks On " + names[98] + ".\n" + std::string(kPause));
}

}  // namespace
}  // namespace votri
