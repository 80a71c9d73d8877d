#include "runtime/read_field.h"

#include "runtime/error_numbers.h"

namespace votri {
namespace {

constexpr int kEnd = -1;

// Takes the next byte when it is the one given.
bool Take(Dos& dos, int channel, int byte) {
  if (dos.PeekByte(channel) != byte) return false;
  dos.ReadByte(channel);
  return true;
}

void SkipBlanks(Dos& dos, int channel) {
  while (Take(dos, channel, ' ')) {
  }
}

// A CR ends a line, together with an LF directly behind it.
void TakeLineEnd(Dos& dos, int channel) { Take(dos, channel, '\n'); }

// After the opening quote: everything up to the closing quote, which is taken too.
std::string QuotedField(Dos& dos, int channel) {
  std::string field;
  for (int c = dos.ReadByte(channel); c != kEnd && c != '"'; c = dos.ReadByte(channel)) {
    field.push_back(static_cast<char>(c));
  }
  SkipBlanks(dos, channel);
  if (Take(dos, channel, '\r')) {
    TakeLineEnd(dos, channel);
  } else {
    Take(dos, channel, ',');
  }
  return field;
}

// Up to a comma, a CR or the end. An LF does not end the field: it is dropped, and so is
// a CR right behind it; NUL bytes are dropped too.
std::string PlainField(Dos& dos, int channel) {
  std::string field;
  bool afterDroppedLf = false;
  for (int c = dos.ReadByte(channel); c != kEnd && c != ','; c = dos.ReadByte(channel)) {
    bool droppedCr = c == '\r' && afterDroppedLf;
    afterDroppedLf = c == '\n';
    if (c == '\r' && !droppedCr) {
      TakeLineEnd(dos, channel);
      break;
    }
    if (c != '\n' && c != '\0' && !droppedCr) field.push_back(static_cast<char>(c));
  }
  std::size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return field.substr(first, field.find_last_not_of(' ') + 1 - first);
}

}  // namespace

std::string ReadField(Dos& dos, int channel) {
  SkipBlanks(dos, channel);
  if (dos.PeekByte(channel) == kEnd) throw DosError(kInputPastEnd);
  if (Take(dos, channel, '"')) return QuotedField(dos, channel);
  return PlainField(dos, channel);
}

}  // namespace votri
