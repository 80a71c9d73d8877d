#pragma once
// The card's stereo frames converted to an output's rate with libsamplerate, one stream of
// sound at a time: what the converter holds of the last frames comes out with what follows.
#include <samplerate.h>

#include <span>
#include <vector>

namespace votri {

class RateConverter {
 public:
  // A converter that cannot be made converts nothing (ok() is false).
  explicit RateConverter(int outputRate);
  ~RateConverter();
  RateConverter(const RateConverter&) = delete;
  RateConverter& operator=(const RateConverter&) = delete;

  bool ok() const { return state_ != nullptr; }
  int outputRate() const { return outputRate_; }
  // 0 until frames have been converted.
  double inputRate() const { return inputRate_; }
  // Interleaved left/right samples at frameRate, converted; the result lasts until the next
  // call.
  const std::vector<float>& Convert(std::span<const float> stereo, double frameRate);
  // What the converter holds is dropped.
  void Reset();
  // Converts to another rate from now on; what the converter holds is dropped.
  void SetOutputRate(int outputRate);

 private:
  int outputRate_;
  SRC_STATE* state_;
  double inputRate_ = 0;
  std::vector<float> out_;
  std::vector<float> converted_;
};

}  // namespace votri
