#include "host/pc/wave_capture.h"
#include "support/files.h"
#include "support/small_disk.h"
#include "support/temp_drive.h"
#include "support/wave_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <iterator>
#include <vector>

namespace votri {
namespace {

std::filesystem::path CapturePath() {
  return std::filesystem::temp_directory_path() /
         ("votri-capture-test-" + std::to_string(getpid()) + ".wav");
}

std::string CaptureOf(const std::function<void(WaveCapture&)>& use,
                      std::uint32_t dataLimit = kWaveDataLimit) {
  const auto path = CapturePath();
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

// A long capture, many DMA blocks of a card that plays for seconds, keeps every byte in
// order, and holds each block on disk once it is taken.
TEST(WaveCaptureTest, KeepsEveryByteOfALongCaptureInOrder) {
  std::string expected;
  std::string file = CaptureOf([&](WaveCapture& c) {
    for (int block = 0; block < 400; ++block) {
      std::vector<std::uint8_t> bytes(500 + block % 7);
      for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>((block * 31 + i) % 251);
      expected.append(bytes.begin(), bytes.end());
      c.OnSamples(bytes, 22050, 1);
      EXPECT_EQ(std::filesystem::file_size(CapturePath()), 44 + expected.size());
    }
  });
  const auto data = static_cast<std::uint32_t>(expected.size());
  EXPECT_EQ(file.substr(0, 44), Header(36 + data + data % 2, 1, 22050, data));
  EXPECT_EQ(file.substr(44, data), expected);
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

// Kept in memory, a capture is the file WaveCapture writes for the same samples: nothing
// played, the format of the first samples, an odd length padded, data across pieces, and
// the limit of a WAVE file with its one line.
TEST(WaveInMemoryTest, HoldsTheFileThatTheCaptureWrites) {
  using Feed = std::function<void(SoundCapture&)>;
  auto block = [](std::size_t size, int seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
  };
  struct Case {
    const char* what;
    Feed feed;
    std::uint32_t limit = kWaveDataLimit;
  };
  const Case cases[] = {
      {"nothing", [](SoundCapture&) {}},
      {"two formats, odd",
       [](SoundCapture& c) {
         c.OnSamples(std::vector<std::uint8_t>{1, 2}, 23809.5, 2);
         c.OnSamples(std::vector<std::uint8_t>{3}, 12658.2, 1);
       }},
      {"many pieces",
       [&](SoundCapture& c) {
         for (int i = 0; i < 300; ++i) c.OnSamples(block(501 + i % 3, i), 22050, 1);
       }},
      {"at the limit",
       [&](SoundCapture& c) {
         for (int i = 0; i < 3; ++i) c.OnSamples(block(4, i), 12658.2, 1);
       },
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::internal::CaptureStderr();
    const std::string file = CaptureOf([&](WaveCapture& capture) { c.feed(capture); }, c.limit);
    const std::string fileErr = ::testing::internal::GetCapturedStderr();
    ::testing::internal::CaptureStderr();
    WaveInMemory memory(c.limit);
    c.feed(memory);
    EXPECT_TRUE(memory.Finish());
    memory.OnSamples(std::vector<std::uint8_t>{5}, 22050, 1);  // after the end: not kept
    EXPECT_TRUE(memory.Finish());
    const std::string memoryErr = ::testing::internal::GetCapturedStderr();
    std::string held;
    for (std::string_view piece : memory.Pieces()) held += piece;
    EXPECT_EQ(held, file);
    EXPECT_EQ(memory.header(), file.substr(0, 44));
    EXPECT_EQ(memory.dataBytes() + memory.dataBytes() % 2, file.size() - 44);
    EXPECT_EQ(std::count(memoryErr.begin(), memoryErr.end(), '\n'),
              std::count(fileErr.begin(), fileErr.end(), '\n'));
  }
}

TEST(WaveCaptureTest, AFileThatCannotBeCreatedIsAnError) {
  EXPECT_THROW(WaveCapture("/nonexistent-dir/x.wav"), std::runtime_error);
}

// A pipe (read or not), a device or a folder could never get its header: each is refused
// at once, without waiting for a reader and without writing a byte.
TEST(WaveCaptureTest, RefusesAnythingButARegularFile) {
  testing::TempDrive temp;
  const std::string fifo = (temp.root() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const bool read : {false, true}) {
    SCOPED_TRACE(read ? "a FIFO with a reader" : "a FIFO nobody reads");
    const int reader = read ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    EXPECT_THROW(WaveCapture{fifo}, BadCaptureFile);
    if (reader >= 0) {
      char byte;
      EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing written, and the writer is gone
      close(reader);
    }
  }
  for (const std::string& other : {std::string("/dev/full"), std::string("/dev/null"), temp.root().string()}) {
    SCOPED_TRACE(other);
    EXPECT_THROW(WaveCapture{other}, BadCaptureFile);
  }
}

// On a full disk the capture keeps what fitted, whole frames of it, under a header that
// counts exactly those bytes; Finish says once that it failed. Also when the header itself
// does not fit.
TEST(WaveCaptureTest, AFullDiskKeepsAHeaderThatCountsWhatFitted) {
  testing::TempDrive temp;
  testing::SmallDisk disk(temp.root(), "8k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  for (const int channels : {1, 2}) {
    SCOPED_TRACE(std::to_string(channels) + " channels");
    const auto path = temp.root() / "full.wav";
    ::testing::internal::CaptureStderr();
    {
      WaveCapture capture(path.string());
      for (int i = 0; i < 10; ++i) capture.OnSamples(std::vector<std::uint8_t>(1001, 7), 22050, channels);
      EXPECT_FALSE(capture.Finish());
      EXPECT_TRUE(capture.Finish());
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("could not be written: No space left on device"), std::string::npos) << err;
    const std::string file = testing::FileBytes(path);
    ASSERT_GT(file.size(), 44u);
    const std::uint32_t data = static_cast<std::uint32_t>(file.size() - 44);
    EXPECT_LT(data, 10'010u);
    EXPECT_EQ(data % 2, 0u);
    EXPECT_EQ(file.substr(0, 44), Header(36 + data, channels, 22050, data));
    EXPECT_EQ(file.substr(44), std::string(data, '\x07'));
    std::filesystem::remove(path);
  }
  const auto filler = temp.root() / "filler";
  std::ofstream(filler, std::ios::binary) << std::string(8192, 'x');
  EXPECT_THROW(WaveCapture((temp.root() / "none.wav").string()), std::runtime_error);
}

}  // namespace
}  // namespace votri
