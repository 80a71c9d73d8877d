/*
 * Feeds successive blocks of frames through one libsamplerate state, so that they join as a single
 * sound until a reset or a new output rate cuts it.
 */
#include "host/pc/rate_converter.h"

namespace votri {
namespace {

constexpr int kChannels = 2;

SRC_STATE* NewConverter() {
  int status = 0;
  return src_new(SRC_SINC_FASTEST, kChannels, &status);
}

}  // namespace

RateConverter::RateConverter(int outputRate) : outputRate_(outputRate), state_(NewConverter()) {}

RateConverter::~RateConverter() {
  if (state_ != nullptr) src_delete(state_);
}

void RateConverter::Reset() {
  if (state_ != nullptr) src_reset(state_);
}

void RateConverter::SetOutputRate(int outputRate) {
  // An unchanged rate must not reset: a device reopened at the same rate goes on from sound
  // converted before it opened.
  if (outputRate == outputRate_) return;
  outputRate_ = outputRate;
  Reset();
}

const std::vector<float>& RateConverter::Convert(std::span<const float> stereo,
                                                 double frameRate) {
  inputRate_ = frameRate;
  converted_.clear();
  if (state_ == nullptr) return converted_;
  const double ratio = outputRate_ / frameRate;
  // Zeroing leaves end_of_input at 0, so the library keeps the tail for the next call.
  SRC_DATA data{};
  data.data_in = stereo.data();
  data.input_frames = static_cast<long>(stereo.size() / kChannels);
  data.src_ratio = ratio;
  // Room for the expected output and some spare: 512 frames from 24000 to 48000 give 1088 frames,
  // 2176 floats.
  out_.resize(static_cast<std::size_t>(data.input_frames * ratio + 64) * kChannels);
  while (data.input_frames > 0) {
    data.data_out = out_.data();
    data.output_frames = static_cast<long>(out_.size() / kChannels);
    if (src_process(state_, &data) != 0) break;
    converted_.insert(converted_.end(), out_.begin(),
                      out_.begin() + data.output_frames_gen * kChannels);
    data.data_in += data.input_frames_used * kChannels;
    data.input_frames -= data.input_frames_used;
    // Without progress on either side the loop would never end.
    if (data.input_frames_used == 0 && data.output_frames_gen == 0) break;
  }
  return converted_;
}

}  // namespace votri
