/*
 * Prints the help text from two constant tables, in which a page is a list of rows and a row a
 * list of items. ShowHelp passes each page to ShowPage, which clears the screen and sends the rows
 * through PrintRow. A change of wording touches only the tables.
 */
#include "app/help.h"

#include <string_view>
#include <vector>

#include "runtime/console.h"
#include "speech/speaker.h"

namespace votri {
namespace {

// A row is printed item by item on one line; an empty row is an empty line.
using HelpRow = std::vector<std::string_view>;
using HelpPage = std::vector<HelpRow>;

// The double quote around each command word is an item of its own.
constexpr std::string_view kQ = "\"";
// Repeats the CommandMenu prompt as plain text, so a command added there must be added here by
// hand.
constexpr std::string_view kTypedPrompt = "Name/Help/Dump/Sort/Load/Save/Analyse/Stop? HELP";

const HelpPage& FirstPage() {
  // Built on the first call and then reused; the items are views that own no text, so they must
  // point at literals or other static storage.
  static const HelpPage page = {
      {},
      {},
      {kTypedPrompt},
      {},
      {},
      {"At the first prompt ", kQ, "Name/Help/Dump/Sort/Load/Save/Analyse:", kQ, ","},
      {"You may enter a name to be added or looked up in the data base by entering"},
      {"the name."},
      {"You may ask for help by entering ", kQ, "HELP", kQ, "."},
      {"You may see a raw dump of the data array by entering ", kQ, "DUMP", kQ, "."},
      {"You may see a sorted data dump of the array by entering ", kQ, "SORT", kQ, "."},
      {"You may load or save the data to/from disk with the LOAD and SAVE commands."},
      {"You may analyse the data set by entering the command ", kQ, "ANALYSE", kQ, "."},
      {"You may exit the application by entering the command ", kQ, "STOP", kQ, "."},
  };
  return page;
}

const HelpPage& SecondPage() {
  static const HelpPage page = {
      {},
      {},
      {kTypedPrompt},
      {},
      {"Once you have called up a phone number entry, you may continue by pressing"},
      {kQ, "ENTER", kQ, ", or you may change the data by entering a ", kQ, "C", kQ, ","},
      {"or you may delete the data by pressing a ", kQ, "D", kQ, "."},
  };
  return page;
}

void PrintRow(Console& console, const HelpRow& row) {
  // Must return here, because back() on an empty row is undefined.
  if (row.empty()) {
    console.PrintLine("");
    return;
  }
  // Stops one short so that the last item ends the line: of five items, four go to PrintText and
  // the fifth to PrintLine.
  for (std::size_t i = 0; i + 1 < row.size(); ++i) console.PrintText(row[i]);
  console.PrintLine(row.back());
}

void ShowPage(Console& console, const HelpPage& page) {
  console.ClearScreen();
  for (const HelpRow& row : page) PrintRow(console, row);
  // Without this pause the next ClearScreen would wipe the page before it could be read.
  console.PressAnyKey();
}

}  // namespace

void ShowHelp(Console& console, Speaker& speaker) {
  speaker.Speak("JUST CHAT WITH ME OR TYPE STOP THEN EXIT TO END");
  ShowPage(console, FirstPage());
  ShowPage(console, SecondPage());
  console.ClearScreen();
}

}  // namespace votri
