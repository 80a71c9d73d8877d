/*
 * Builds wave files in memory, some well formed and some altered, and checks what ReadWaveHeader
 * makes of them: where the samples start, whether the file can be played, and the fields as
 * stored. Each case goes through its own MemoryDos, so a file left by one read can't affect
 * another. Files that are refused still yield a data start of 44.
 */
#include "sound/wave_header.h"

#include "sound_fixture.h"

namespace votri::testing {
namespace {

TEST(WaveHeaderTest, AcceptedAndRefusedHeaders) {
  auto with = [](auto change) {
    WaveFile file;
    change(file);
    return file.Bytes();
  };
  const std::string fact = "fact" + WaveFile::Le(4, 4) + WaveFile::Le(100, 4);
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t dataStart;
    bool valid;
  };
  // A plain header is 44 bytes; a format chunk of 18 adds 2, and the 12-byte fact chunk takes that
  // to 58. The row with a size of 99 still gives 44 + 12 = 56, so a fact chunk's stated size must
  // not be used to find the data.
  const Case cases[] = {
      {"plain", WaveFile{}.Bytes(), 44, true},
      {"format chunk of 18", with([](WaveFile& f) { f.formatSize = 18; f.extraFormat = "xx"; }),
       46, true},
      {"18 and a fact chunk",
       with([&](WaveFile& f) { f.formatSize = 18; f.extraFormat = "xx"; f.beforeData = fact; }),
       58, true},
      {"fact chunk whose size is wrong",
       with([](WaveFile& f) { f.beforeData = "FACT" + WaveFile::Le(99, 4) + "1234"; }), 56, true},
      {"lower and mixed case tags",
       with([](WaveFile& f) { f.tags[0] = "riff"; f.tags[1] = "Wave"; f.tags[2] = "FMT ";
                              f.tags[3] = "dAtA"; }), 44, true},
      {"stereo", with([](WaveFile& f) { f.channels = 2; }), 44, true},
      {"16 bits", with([](WaveFile& f) { f.bitsPerSample = 16; }), 44, false},
      {"LIST chunk", with([](WaveFile& f) { f.beforeData = "LIST" + WaveFile::Le(4, 4) + "INFO"; }),
       44, false},
      {"format chunk of 14", [&] {
         std::string bytes = with([](WaveFile& f) { f.formatSize = 14; });
         // The format chunk's contents start at 20, so 14 bytes of them end at 34, where bits per
         // sample would stand.
         return bytes.erase(34, 2);  // no bits-per-sample field
       }(), 44, false},
      {"not RIFF", with([](WaveFile& f) { f.tags[0] = "RIFX"; }), 44, false},
      {"fmt without its blank", with([](WaveFile& f) { f.tags[2] = "fmt_"; }), 44, false},
      {"cut short", std::string("RIFF\x10\0\0\0WAVE", 12), 44, false},
  };
  for (const Case& c : cases) {
    MemoryDos dos;
    dos.SetFile("C:\\cA.wav", c.bytes);
    WaveHeader header = ReadWaveHeader(dos, "cA.wav");
    EXPECT_EQ(header.dataStart, c.dataStart) << c.what;
    EXPECT_EQ(header.valid, c.valid) << c.what;
    EXPECT_FALSE(dos.IsOpen(1)) << c.what;
  }
}

TEST(WaveHeaderTest, FieldsAreReturnedAsReadEvenWhenInvalid) {
  WaveFile file;
  file.channels = 2;
  file.sampleRate = 22050;
  file.byteRate = 88200;
  file.bitsPerSample = 16;
  // No samples back this length up: the header's own number is returned.
  file.dataLength = 123456;
  MemoryDos dos;
  dos.SetFile("a.wav", file.Bytes());
  WaveHeader header = ReadWaveHeader(dos, "a.wav");
  EXPECT_FALSE(header.valid);
  EXPECT_EQ(header.channels, 2);
  EXPECT_EQ(header.sampleRate, 22050);
  EXPECT_EQ(header.byteRate, 88200);
  EXPECT_EQ(header.dataLength, 123456);
}

// Looking for the file creates it, so File gives a value afterwards, not nullopt.
TEST(WaveHeaderTest, AMissingFileIsInvalidAndLeftThereEmpty) {
  MemoryDos dos;
  WaveHeader header = ReadWaveHeader(dos, "cZ.wav");
  EXPECT_FALSE(header.valid);
  EXPECT_EQ(header.dataStart, 44);
  EXPECT_EQ(dos.File("cZ.wav"), std::string());
}

}  // namespace
}  // namespace votri::testing
