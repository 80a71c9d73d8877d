// The field reader over any file: every field up to the end, or the error that stops it.
// Each field read takes at least one byte, so the loop ends.
#include "fuzz/fuzz_input.h"
#include "runtime/read_field.h"
#include "support/memory_dos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  testing::MemoryDos dos;
  dos.SetFile("C:\\F.DAT", fuzz::Text(data, size));
  dos.Open(kTableChannel, "C:\\F.DAT", FileMode::Input);
  std::size_t fields = 0;
  try {
    while (!dos.AtEnd(kTableChannel)) {
      ReadField(dos, kTableChannel);
      fuzz::Require(++fields <= size, "a field without a byte of its own");
    }
  } catch (const DosError& error) {
    fuzz::Require(error.number() == 62, "an error other than input past end");
  }
  return 0;
}
