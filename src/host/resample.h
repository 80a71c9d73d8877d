#pragma once
// Sound at another rate, for `votri say` with a rate: libsamplerate on Linux (resample.cpp).
// A build without it (host/web) cannot change the rate.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace votri {

// Interleaved frames of channels samples from -1 to 1, at ratio times their rate, as 16-bit
// samples; on failure, nothing and the reason in error.
std::optional<std::vector<short>> ResampleTo16Bit(std::span<const float> in, int channels,
                                                  double ratio, std::string& error);

}  // namespace votri
