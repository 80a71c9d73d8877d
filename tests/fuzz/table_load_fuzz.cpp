// A whole LOAD of any file into a table that already holds a few entries, with its
// messages, pauses and error handling; then a SAVE of the result, which must load back.
#include "app/error_handler.h"
#include "fuzz/fuzz_input.h"
#include "runtime/error_trap.h"
#include "runtime/program_exit.h"
#include "runtime/console.h"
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
    try {
      (file.*command)();
      return true;
    } catch (const Interruption&) {
      // abandoned to the chat prompt, or the keys ran out
    }
    return false;
  }

  testing::ScriptedKeyboard keys;
  Console console{SharedScreen(), keys};
  ResponseTable table;
  testing::RecordingSpeaker speaker;
  testing::MemoryDos dos;
  TableFile file{table, console, speaker, dos, trap};
  ProgramErrorHandler handler{console, dos, speaker, file.state()};
  ErrorTrap trap{console, handler};
};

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
  again.dos.SetFile("C:\\COMPILER\\G.DAT", rig.dos.File("C:\\COMPILER\\G.DAT").value_or(""));
  again.Run(&TableFile::LoadTable, "G");
  return 0;
}
