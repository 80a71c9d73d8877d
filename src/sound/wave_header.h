#pragma once
// The subset of the RIFF/WAVE header that the player accepts: read in one pass from the
// first byte, with an optional fact chunk between the format and data chunks.
#include <cstdint>
#include <string>

namespace votri {

class Dos;

struct WaveHeader {
  std::int32_t dataStart = 0;   // offset of the first sample byte
  std::int32_t dataLength = 0;  // the data chunk's length as stored
  std::int16_t channels = 0;
  std::int32_t sampleRate = 0;
  std::int32_t byteRate = 0;
  bool valid = false;  // the header is one the player can play
};

// Opens the file for binary access (a missing file is created empty) and reads its
// header. Fields are filled as they are read, whether or not the header is valid.
WaveHeader ReadWaveHeader(Dos& dos, const std::string& name);

}  // namespace votri
