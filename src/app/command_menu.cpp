#include "app/command_menu.h"

#include "runtime/console.h"
#include "runtime/error_trap.h"
#include "runtime/program_exit.h"
#include "runtime/text_case.h"
#include "app/help.h"
#include "speech/speaker.h"
#include "table/analysis.h"
#include "table/listings.h"
#include "table/response_table.h"
#include "table/table_file.h"

namespace votri {

CommandMenu::CommandMenu(Console& console, Speaker& speaker, ResponseTable& table,
                         TableFile& files, ErrorTrap& trap)
    : console_(console), speaker_(speaker, trap), table_(table), files_(files), trap_(trap) {}

void CommandMenu::Run() {
  while (!stopped()) {
    console_.PrintLine("");
    command_ = Normalise(console_.AskLine("Name/Help/Dump/Sort/Load/Save/Analyse/Stop"));
    trap_.Step([this] { Dispatch(); });
  }
}

void CommandMenu::Dispatch() {
  if (command_ == "DUMP") {
    DumpTable(table_, console_, speaker_);
  } else if (command_ == "SORT") {
    SortedListing(table_, console_, speaker_);
  } else if (command_ == "ANALYSE") {
    AnalyseTable(table_, console_, speaker_);
  } else if (command_ == "HELP") {
    ShowHelp(console_, speaker_);
  } else if (command_ == "LOAD") {
    Load();
  } else if (command_ == "SAVE") {
    files_.SaveTable();
  } else if (!command_.empty() && command_ != "STOP") {
    StatementDialogue(command_);
  }
}

// Each entry's Input is read into the menu's command: after a load, or an error that
// abandons it midway, the command is the last Input read (a file can end the menu so).
void CommandMenu::Load() {
  try {
    files_.LoadTable();
  } catch (const AbandonToChat&) {
    TakeLastInput();
    throw;
  }
  TakeLastInput();
}

void CommandMenu::TakeLastInput() {
  if (files_.lastInput()) command_ = *files_.lastInput();
}

void CommandMenu::StatementDialogue(const std::string& statement) {
  const auto found = table_.FindSlot(statement);
  console_.PrintLine("");
  console_.PrintText("It took ");
  console_.PrintNumber(found.seeks);
  console_.PrintLine("thought cycles to determine that");
  console_.PrintLine("");
  if (found.seeks >= ResponseTable::kSeekLimit) {
    TableFullDialogue(statement);
  } else if (table_.at(found.slot).input == statement) {
    KnownStatement(found.slot);
  } else {
    UnknownStatement(statement, found.slot, found.reusable);
  }
}

// The table has no room on this statement's path: offer a dump and leave for the chat.
void CommandMenu::TableFullDialogue(const std::string& statement) {
  console_.PrintLine("The data base is full and/or needs to be resized");
  OfferDump(table_, console_, speaker_);
  speaker_.Speak(statement);
  command_ = "STOP";
  console_.PressAnyKey();
}

void CommandMenu::KnownStatement(int slot) {
  auto& entry = table_.at(slot);
  console_.PrintText(entry.response);
  console_.PrintLine(".");
  // The response stays upper-cased as it was spoken.
  entry.response = UpperCase(entry.response);
  speaker_.Speak(entry.response);
  while (AskAboutKnown(entry) == Dialogue::kGoesOn) {
  }
}

// Enter ends the dialogue, and so do C and D once done; N shows the same prompt as C but
// keeps the response, and any other answer is explained: both ask the question again.
CommandMenu::Dialogue CommandMenu::AskAboutKnown(Slot& entry) {
  const std::string answer = console_.AskLine("Change,Delete,or enter");
  if (answer.empty()) return Dialogue::kEnds;
  const std::string letter = FirstLetter(answer);
  if (letter == "C" || letter == "N") {
    const std::string response = Normalise(console_.AskLine("New Response:"));
    if (letter == "N") return Dialogue::kGoesOn;
    if (response.empty()) {
      console_.PrintLine("not changed");
    } else {
      entry.response = response;
      console_.PrintLine("Data base has been updated.");
    }
    return Dialogue::kEnds;
  }
  if (letter == "D") {
    entry.input = ResponseTable::kDeletedMark;
    console_.PrintLine("Entry has been deleted.");
    return Dialogue::kEnds;
  }
  console_.PrintLine("Please enter a D to Delete the response,");
  console_.PrintLine("a C to Change it, or");
  console_.PrintLine("just press Enter to continue.");
  return Dialogue::kGoesOn;
}

void CommandMenu::UnknownStatement(const std::string& statement, int slot,
                                   std::optional<int> reusable) {
  speaker_.Speak("I DONT KNOW A RESPONSE FOR");
  console_.PrintText("I DONT KNOW A RESPONSE FOR ");
  console_.PrintLine(statement);
  speaker_.Speak(statement);
  for (const char* item : {"Type a response or Just Press ", "\"", "ENTER", "\"", " To Continue."})
    console_.PrintText(item);
  speaker_.Speak("TYPE A RESPONSE OR PRESS ENTER TO CONTINUE");
  const std::string response = Normalise(console_.AskLine(""));
  if (response.empty()) return;
  if (reusable) {
    slot = *reusable;
    console_.PrintLine("We are reclaiming unused space!  Ain't it great!");
    speaker_.Speak("IT IS GOOD TO KNOW SOME THINGS");
    console_.PressAnyKey();
  }
  table_.at(slot) = {statement, response};
}

}  // namespace votri
