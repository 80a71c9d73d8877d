#include "table/table_file.h"

#include "runtime/console.h"
#include "runtime/error_trap.h"
#include "runtime/read_field.h"
#include "runtime/dos.h"
#include "speech/speaker.h"
#include "table/listings.h"
#include "table/response_table.h"

namespace votri {

namespace {

constexpr int kChannel = kTableChannel;

std::string TablePath(const std::string& name) { return "c:\\compiler\\" + name + ".dat"; }

}  // namespace

TableFile::TableFile(ResponseTable& table, Console& console, Speaker& speaker, Dos& dos,
                     ErrorTrap& trap)
    : table_(table), console_(console), speaker_(speaker), dos_(dos), trap_(trap) {}

void TableFile::SaveTable() {
  trap_.Arm();
  fileName_ = TablePath(console_.AskLine("Name of file to save data to:"));
  trap_.Step([&] { speaker_.Speak("SAVEING DATA"); });
  if (trap_.Step([&] { dos_.Open(kChannel, fileName_, FileMode::kOutput); }) == StepResult::kDone) {
    WriteEntries();
  }
  trap_.Disarm();
}

// When a line fails to be written the new file is dropped and the old one stays, so that no
// file with missing lines takes its place. Each field is written
// so that LOAD reads it back as it is; an entry that cannot be is left out, and said so,
// rather than shift every later field of the file.
void TableFile::WriteEntries() {
  bool complete = true;
  for (int slot : ResponseTable::kSlots) {
    if (!table_.IsUsed(slot)) continue;
    const Slot& entry = table_.at(slot);
    const std::optional<std::string> input = FieldText(entry.input);
    const std::optional<std::string> response = FieldText(entry.response);
    if (!input || !response) {
      console_.PrintText("Not saved, it holds a double quote: ");
      console_.PrintLine(entry.input);
      continue;
    }
    const auto line = [&] { dos_.Write(kChannel, *input + "," + *response + "\r\n"); };
    if (trap_.Step(line) != StepResult::kDone) complete = false;
  }
  trap_.Step([&] {
    if (complete) {
      dos_.Close(kChannel);
    } else {
      dos_.Discard(kChannel);
    }
  });
}

void TableFile::LoadTable() {
  lastInput_.reset();
  CountFreeSlots();
  if (emptyCount_ == 0) {
    NoSpaceNotice();
    return;
  }
  fileName_ = TablePath(console_.AskLine("Name of file to load:"));
  trap_.Arm();
  if (trap_.Step([&] { dos_.Open(kChannel, fileName_, FileMode::kInput); }) == StepResult::kDone) {
    ReadEntries();
    trap_.Step([&] { dos_.Close(kChannel); });
  }
  trap_.Disarm();
}

void TableFile::NoSpaceNotice() {
  console_.PrintLine("Sorry, but there is no space available in the array.");
  console_.PrintLine("Try saving your data, stopping this program, resizing\"ArraySize%\",");
  console_.PrintLine("reloading the saved data, and then retry this load.");
}

void TableFile::CountFreeSlots() {
  freeCount_ = 0;
  emptyCount_ = 0;
  for (int slot : ResponseTable::kSlots) {
    if (table_.IsEmpty(slot)) {
      ++freeCount_;
      ++emptyCount_;
    } else if (table_.IsDeleted(slot)) {
      ++freeCount_;
    }
  }
}

// A channel that cannot be tested counts as ended, so the load cannot go round forever.
bool TableFile::AtEndOfFile() {
  bool atEnd = true;
  trap_.Step([&] { atEnd = dos_.AtEnd(kChannel); });
  return atEnd;
}

// An Input read counts as the last one even when its Response then fails to be read.
void TableFile::ReadEntries() {
  while (!AtEndOfFile() && freeCount_ > 0) {
    std::string input;
    std::string response;
    bool read = false;
    trap_.Step([&] {
      input = ReadField(dos_, kChannel);
      lastInput_ = input;
      response = ReadField(dos_, kChannel);
      read = true;
    });
    if (read) trap_.Step([&] { PlaceEntry(input, response); });
    if (freeCount_ < 1) ReportFilled();
  }
}

void TableFile::PlaceEntry(const std::string& input, const std::string& response) {
  const ResponseTable::Lookup found = table_.FindSlot(input);
  if (found.seeks >= ResponseTable::kSeekLimit) {
    ReportTableFull();
    return;
  }
  if (table_.at(found.slot).input == input) {
    table_.at(found.slot).response = response;
    console_.PrintText(input);
    console_.PrintLine("has been updated!");
    return;
  }
  int target = found.slot;
  if (found.reusable) {
    target = *found.reusable;
    console_.PrintLine("We are reclaiming unused space!  Ain't it great!");
  }
  table_.at(target) = Slot{input, response};
  --freeCount_;
}

void TableFile::ReportTableFull() {
  console_.PrintLine("The data base is full and/or needs to be resized");
  trap_.Step([&] { OfferDump(table_, console_, speaker_); });
  freeCount_ = 0;
  console_.PressAnyKey();
}

void TableFile::ReportFilled() {
  console_.PrintLine("The data base has been completely filled.");
  console_.PrintLine("Some data was not loaded from the file you selected.");
  console_.PrintLine("");
  NoSpaceNotice();
  console_.PressAnyKey();
}

}  // namespace votri
