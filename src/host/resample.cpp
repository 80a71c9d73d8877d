/*
 * Converts a whole buffer of interleaved float sound in one libsamplerate call, then turns the
 * result into 16-bit samples; no state passes between calls.
 */
#include "host/resample.h"

#include <samplerate.h>

#include <cmath>

namespace votri {

std::optional<std::vector<short>> ResampleTo16Bit(std::span<const float> in, int channels,
                                                  double ratio, std::string& error) {
  const auto frames = static_cast<long>(in.size()) / channels;
  // One frame beyond the rounded-up length is spare: 1000 stereo frames at ratio 1.5 get 1501
  // frames, 3002 floats.
  std::vector<float> out(static_cast<std::size_t>(std::ceil(frames * ratio) + 1) *
                         static_cast<std::size_t>(channels));
  SRC_DATA data{};
  data.data_in = in.data();
  data.input_frames = frames;
  data.data_out = out.data();
  data.output_frames = static_cast<long>(out.size()) / channels;
  data.src_ratio = ratio;
  // Empty input skips the conversion: output_frames_gen stays 0, and the result is an empty
  // vector, not a failure.
  if (frames > 0) {
    if (const int failed = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels); failed != 0) {
      error = src_strerror(failed);
      return std::nullopt;
    }
  }
  const auto produced = static_cast<std::size_t>(data.output_frames_gen * channels);
  std::vector<short> pcm(produced);
  src_float_to_short_array(out.data(), pcm.data(), static_cast<int>(produced));
  return pcm;
}

}  // namespace votri
