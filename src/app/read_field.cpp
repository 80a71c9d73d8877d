#include "app/read_field.h"

#include "host/dos/dos.h"

namespace votri {

namespace {

constexpr int kBlank = ' ';
constexpr int kTab = '\t';
constexpr int kQuote = '"';
constexpr int kComma = ',';
constexpr int kCr = '\r';
constexpr int kLf = '\n';
constexpr int kNul = '\0';
constexpr int kEndOfFile = -1;
constexpr int kInputPastEnd = 62;

void SkipBlanks(Dos& dos, int channel) {
  while (dos.PeekByte(channel) == kBlank) dos.ReadByte(channel);
}

// A CR ends a line; the LF directly behind it belongs to the same line end.
void TakeLineEnd(Dos& dos, int channel) {
  if (dos.PeekByte(channel) == kLf) dos.ReadByte(channel);
}

std::string ReadQuoted(Dos& dos, int channel) {
  dos.ReadByte(channel);  // the opening quote
  std::string field;
  for (int c = dos.ReadByte(channel); c != kQuote && c != kEndOfFile; c = dos.ReadByte(channel)) {
    field.push_back(static_cast<char>(c));
  }
  SkipBlanks(dos, channel);
  const int next = dos.PeekByte(channel);
  if (next == kComma) {
    dos.ReadByte(channel);
  } else if (next == kCr) {
    dos.ReadByte(channel);
    TakeLineEnd(dos, channel);
  }
  return field;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Runs to a comma, a CR or the end; an LF (with a CR right after it) and NUL are dropped,
// so an LF alone never ends the field.
std::string ReadPlain(Dos& dos, int channel) {
  std::string field;
  bool afterLf = false;
  for (int c = dos.ReadByte(channel); c != kEndOfFile; c = dos.ReadByte(channel)) {
    if (c == kComma) break;
    if (c == kCr && !afterLf) {
      TakeLineEnd(dos, channel);
      break;
    }
    afterLf = c == kLf;
    if (c != kLf && c != kNul && c != kCr) field.push_back(static_cast<char>(c));
  }
  return Trimmed(field);
}

}  // namespace

std::string ReadField(Dos& dos, int channel) {
  SkipBlanks(dos, channel);
  const int first = dos.PeekByte(channel);
  if (first == kEndOfFile) throw DosError(kInputPastEnd);
  return first == kQuote ? ReadQuoted(dos, channel) : ReadPlain(dos, channel);
}

}  // namespace votri
