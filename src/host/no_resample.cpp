// A build without libsamplerate (the WebAssembly one): `votri say` writes the card's own rate.
#include "host/resample.h"

namespace votri {

std::optional<std::vector<short>> ResampleTo16Bit(std::span<const float>, int, double,
                                                  std::string& error) {
  error = "this build cannot change the sound's rate";
  return std::nullopt;
}

}  // namespace votri
