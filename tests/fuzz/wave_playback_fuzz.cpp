// Any file played as a sound file through the emulated card: its header read, its blocks
// sent by DMA, or the file refused as the program refuses one.
#include "fuzz/fuzz_input.h"
#include "host/pc/pc.h"
#include "runtime/program_exit.h"
#include "sound/sound_card.h"
#include "runtime/console.h"
#include "runtime/screen.h"
#include "support/memory_dos.h"
#include "support/scripted_keyboard.h"
#include "support/ticking_dos.h"

namespace {

using votri::testing::TickingDos;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  constexpr const char* kBlaster = "A220 I5 D1 T4";
  // Made once: the machine's memory and the screen are large, and the card is idle after
  // every file. Nothing that keeps what is shown: it would grow run after run.
  static Screen screen;
  static testing::ScriptedKeyboard keys;
  static Console console(screen, keys);
  static Pc pc(CardSettingFromBlaster(kBlaster), std::make_unique<SilentOutput>(), nullptr);
  TickingDos dos;
  dos.environment["BLASTER"] = kBlaster;
  dos.SetFile("C:\\S.WAV", fuzz::Text(data, size));
  SoundCard card(console, dos, pc);
  card.SetSoundBase(card.GetBlasterPort());
  try {
    card.PlayWave("S.WAV");
  } catch (const ProgramExit& exit) {
    fuzz::Require(exit.status == kExitFatal, "another way to end");
  }
  return 0;
}
