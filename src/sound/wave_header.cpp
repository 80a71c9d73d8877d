#include "sound/wave_header.h"

#include "runtime/text_case.h"
#include "sound/binary_file.h"

namespace votri {
namespace {

// Reads a file strictly in sequence; bytes past its end read as zero.
class SequentialReader {
 public:
  explicit SequentialReader(BinaryFile& file) : file_(file) {}

  std::string Tag() { return UpperCase(Bytes(4)); }
  std::int16_t Int16() { return static_cast<std::int16_t>(LittleEndian(2)); }
  std::int32_t Int32() { return static_cast<std::int32_t>(LittleEndian(4)); }
  void Skip(int count) { offset_ += count; }
  std::int64_t offset() const { return offset_; }

 private:
  std::string Bytes(std::size_t count) {
    std::string bytes = file_.ReadAt(offset_, count);
    offset_ += static_cast<std::int64_t>(count);
    return bytes;
  }
  std::uint32_t LittleEndian(std::size_t count) {
    std::string bytes = Bytes(count);
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) {
      value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    }
    return value;
  }

  BinaryFile& file_;
  std::int64_t offset_ = 0;
};

}  // namespace

WaveHeader ReadWaveHeader(Dos& dos, const std::string& name) {
  BinaryFile file(dos, name);
  SequentialReader in(file);
  WaveHeader header;
  std::string riff = in.Tag();
  in.Int32();  // the RIFF size
  std::string wave = in.Tag();
  std::string format = in.Tag();
  std::int32_t formatSize = in.Int32();
  in.Int16();  // the format code: not tested, so a compressed file's bytes play as they are
  header.channels = in.Int16();
  header.sampleRate = in.Int32();
  header.byteRate = in.Int32();
  in.Int16();  // block alignment
  std::int16_t bitsPerSample = in.Int16();
  int extraFormatBytes = static_cast<std::int16_t>(formatSize & 0xFFFF) - 16;
  if (extraFormatBytes > 0) in.Skip(extraFormatBytes);
  std::string chunk = in.Tag();
  if (chunk == "FACT") {
    in.Int32();  // its size: the chunk is taken to hold 4 bytes whatever it says
    in.Int32();
    chunk = in.Tag();
  }
  header.dataLength = in.Int32();
  header.dataStart = static_cast<std::int32_t>(in.offset());
  file.Close();
  if (riff == "RIFF" && wave == "WAVE" && chunk == "DATA" && format == "FMT " &&
      bitsPerSample == 8) {
    header.valid = true;
  }
  return header;
}

}  // namespace votri
