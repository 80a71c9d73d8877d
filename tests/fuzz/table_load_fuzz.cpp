// A whole LOAD of any file into a table that already holds a few entries, with its
// messages, pauses and error handling; then a SAVE of the result, which must load back
// into an empty table as the entries it saved.
#include <map>
#include <string>

#include "app/error_handler.h"
#include "fuzz/fuzz_input.h"
#include "runtime/error_trap.h"
#include "runtime/program_exit.h"
#include "runtime/console.h"
#include "runtime/read_field.h"
#include "runtime/screen.h"
#include "support/memory_dos.h"
#include "support/recording_speaker.h"
#include "support/scripted_keyboard.h"
#include "table/response_table.h"
#include "table/table_file.h"

namespace votri {
namespace {

// The screen is made once: its pixels are large and every command clears them anyway.
Screen& SharedScreen() {
  static Screen screen;
  return screen;
}

struct LoadRig {
  LoadRig() { dos.AddFolder("C:\\COMPILER"); }
  // Runs the command as the menu does, an error abandoning it; false when it was.
  bool Run(void (TableFile::*command)(), const std::string& name) {
    keys.TypeLine(name);
    for (int i = 0; i < 64; ++i) keys.Type("x");  // for the pauses
    bool ran = false;
    try {
      (file.*command)();
      ran = true;
    } catch (const Interruption&) {
      // abandoned to the chat prompt, or the keys ran out
    }
    while (!keys.empty()) keys.PollKey();  // the next command's name comes first
    return ran;
  }

  testing::ScriptedKeyboard keys;
  Console console{SharedScreen(), keys};
  ResponseTable table;
  testing::RecordingSpeaker speaker;
  testing::MemoryDos dos;
  TableFile file{table, console, speaker, dos, trap};
  ProgramErrorHandler handler{console, dos, speaker, file.fileName()};
  ErrorTrap trap{console, handler};
};

// What a SAVE of the table writes, as a reload into an empty table holds it: every used
// entry whose fields can be written, a later one of the same statement updating an earlier.
std::map<std::string, std::string> SavedEntries(const ResponseTable& table) {
  std::map<std::string, std::string> saved;
  for (int slot : ResponseTable::kSlots) {
    const Slot& entry = table.at(slot);
    if (table.IsUsed(slot) && FieldText(entry.input) && FieldText(entry.response)) {
      saved[entry.input] = entry.response;
    }
  }
  return saved;
}

// Each saved entry is in the reloaded table with its response, unless the table had no
// room on its path; and the table holds nothing else.
void RequireReloaded(const std::map<std::string, std::string>& saved, const ResponseTable& table) {
  std::size_t found = 0;
  for (const auto& [input, response] : saved) {
    const ResponseTable::Lookup lookup = table.FindSlot(input);
    if (lookup.seeks >= ResponseTable::kSeekLimit) continue;
    fuzz::Require(table.at(lookup.slot).input == input, "a saved entry missing after the reload");
    fuzz::Require(table.at(lookup.slot).response == response, "a response changed by the reload");
    ++found;
  }
  std::size_t used = 0;
  for (int slot : ResponseTable::kSlots) used += table.IsUsed(slot);
  fuzz::Require(used == found, "an entry in the reloaded table that was not saved");
}

}  // namespace
}  // namespace votri

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  LoadRig rig;
  rig.table.at(0) = Slot{"HELLO", "HI"};
  rig.table.at(7) = Slot{"GOOD,YES", " SPACED "};
  rig.dos.SetFile("C:\\COMPILER\\F.DAT", fuzz::Text(data, size));
  rig.Run(&TableFile::LoadTable, "F");
  if (!rig.Run(&TableFile::SaveTable, "G")) return 0;
  LoadRig again;
  const std::optional<std::string> saved = rig.dos.File("C:\\COMPILER\\G.DAT");
  fuzz::Require(saved.has_value(), "the SAVE wrote its file");
  again.dos.SetFile("C:\\COMPILER\\G.DAT", *saved);
  fuzz::Require(again.Run(&TableFile::LoadTable, "G"), "the saved table loads back");
  RequireReloaded(SavedEntries(rig.table), again.table);
  return 0;
}
