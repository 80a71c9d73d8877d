#include "host/pc/wave_capture.h"
#include "support/files.h"
#include "support/wave_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace votri {
namespace {

std::string CaptureOf(const std::function<void(WaveCapture&)>& use,
                      std::uint32_t dataLimit = kWaveDataLimit) {
  auto path = std::filesystem::temp_directory_path() /
              ("votri-capture-test-" + std::to_string(getpid()) + ".wav");
  {
    WaveCapture capture(path.string(), dataLimit);
    use(capture);
  }
  std::string bytes = testing::FileBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

std::string Header(std::uint32_t riffSize, int channels,
                   std::uint32_t rate, std::uint32_t data) {
  testing::WaveFile wave;
  wave.channels = static_cast<std::int16_t>(channels);
  wave.sampleRate = static_cast<std::int32_t>(rate);
  wave.byteRate = static_cast<std::int32_t>(rate) * channels;
  wave.riffLength = riffSize;
  wave.dataLength = data;
  return wave.Header();
}

TEST(WaveCaptureTest, KeepsTheBytesAtTheFirstFormatAndCompletesTheHeader) {
  std::string file = CaptureOf([](WaveCapture& c) {
    c.OnSamples(std::vector<std::uint8_t>{1, 2}, 23809.5, 2);
    c.OnSamples(std::vector<std::uint8_t>{3}, 12658.2, 1);
  });
  EXPECT_EQ(file, Header(40, 2, 23810, 3) + std::string("\x01\x02\x03\x00", 4));
}

TEST(WaveCaptureTest, FinishTwiceAndSamplesAfterFinishChangeNothing) {
  std::string file = CaptureOf([](WaveCapture& c) {
    c.OnSamples(std::vector<std::uint8_t>{9, 9}, 12658.2, 1);
    c.Finish();
    c.OnSamples(std::vector<std::uint8_t>{7}, 12658.2, 1);
    c.Finish();
  });
  EXPECT_EQ(file, Header(38, 1, 12658, 2) + "\x09\x09");
}

TEST(WaveCaptureTest, NothingPlayedGivesAnEmptyMonoFile) {
  EXPECT_EQ(CaptureOf([](WaveCapture&) {}), Header(36, 1, 11025, 0));
}

// The limit of a WAVE file, here made small: the bytes up to it are kept with a header that
// counts them, and one line says that the rest is not.
TEST(WaveCaptureTest, StopsAtTheLimitWithACorrectHeaderAndOneLine) {
  ::testing::internal::CaptureStderr();
  std::string file = CaptureOf(
      [](WaveCapture& c) {
        for (int i = 0; i < 3; ++i) c.OnSamples(std::vector<std::uint8_t>(4, 7), 12658.2, 1);
      },
      10);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(file, Header(46, 1, 12658, 10) + std::string(10, '\x07'));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("as long as a WAVE file can be"), std::string::npos) << err;
}

TEST(WaveCaptureTest, AFileThatCannotBeCreatedIsAnError) {
  EXPECT_THROW(WaveCapture("/nonexistent-dir/x.wav"), std::runtime_error);
}

}  // namespace
}  // namespace votri
