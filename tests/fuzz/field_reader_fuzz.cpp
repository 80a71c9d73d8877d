// The field readers over any file: every field up to the end, or the error that stops it.
// The block reader, with blocks small enough that fields cross them, reads the same fields
// as the byte-at-a-time one. Each field read takes at least one byte, so the loops end.
#include <vector>

#include "fuzz/fuzz_input.h"
#include "runtime/read_field.h"
#include "support/memory_dos.h"

namespace {

struct Reading {
  std::vector<std::string> fields;
  int error = 0;
};

template <typename Next>
Reading ReadAll(votri::Dos& dos, std::size_t size, Next next) {
  Reading reading;
  try {
    while (!dos.AtEnd(votri::kTableChannel)) {
      reading.fields.push_back(next());
      votri::fuzz::Require(reading.fields.size() <= size, "a field without a byte of its own");
    }
  } catch (const votri::DosError& error) {
    reading.error = error.number();
  }
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  testing::MemoryDos dos;
  dos.SetFile("C:\\F.DAT", fuzz::Text(data, size));

  dos.Open(kTableChannel, "C:\\F.DAT", FileMode::kInput);
  const Reading bytes = ReadAll(dos, size, [&] { return ReadField(dos, kTableChannel); });
  fuzz::Require(bytes.error == 0 || bytes.error == 62, "an error other than input past end");
  dos.Close(kTableChannel);

  dos.Open(kTableChannel, "C:\\F.DAT", FileMode::kInput);
  Reading blocks;
  FieldReader reader(dos, kTableChannel, 7);
  try {
    while (!reader.AtEnd()) {
      blocks.fields.emplace_back(reader.Next());
      fuzz::Require(blocks.fields.size() <= size, "a block field without a byte of its own");
    }
  } catch (const DosError& error) {
    blocks.error = error.number();
  }
  fuzz::Require(blocks.fields == bytes.fields, "the block reader reads other fields");
  fuzz::Require(blocks.error == bytes.error, "the block reader ends otherwise");
  return 0;
}
