// Any BLASTER value: read by the driver and by the emulated card without fault, and, when
// short, read as the first, regular-expression reader read it.
#include "fuzz/fuzz_input.h"
#include "host/pc/sound_blaster.h"
#include "runtime/blaster.h"
#include "support/blaster_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  const std::string value = fuzz::Text(data, size);
  const BlasterReading reading = ReadBlaster(value);
  CardSettingFromBlaster(value);
  if (size <= 64) {
    const BlasterReading expected = testing::ReferenceBlasterReading(value);
    fuzz::Require(reading.soundBase == expected.soundBase, "another port");
    fuzz::Require(reading.dmaChannel == expected.dmaChannel, "another channel");
  }
  return 0;
}
