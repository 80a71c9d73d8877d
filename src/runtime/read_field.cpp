#include "runtime/read_field.h"

#include "runtime/error_numbers.h"

namespace votri {
namespace {

constexpr int kEnd = -1;

// The file's bytes on a channel, one call to the Dos for each.
class ChannelBytes {
 public:
  ChannelBytes(Dos& dos, int channel) : dos_(dos), channel_(channel) {}
  int Peek() { return dos_.PeekByte(channel_); }
  int Read() { return dos_.ReadByte(channel_); }
  template <typename Stop>
  void Append(std::string& text, Stop stop) {
    for (int c = Peek(); c != kEnd && !stop(static_cast<char>(c)); c = Peek()) {
      text.push_back(static_cast<char>(c));
      Read();
    }
  }

 private:
  Dos& dos_;
  int channel_;
};

// Takes the next byte when it is the one given.
template <typename Bytes>
bool Take(Bytes& bytes, int byte) {
  if (bytes.Peek() != byte) return false;
  bytes.Read();
  return true;
}

template <typename Bytes>
void SkipBlanks(Bytes& bytes) {
  while (Take(bytes, ' ')) {
  }
}

// A CR ends a line, together with an LF directly behind it.
template <typename Bytes>
void TakeLineEnd(Bytes& bytes) {
  Take(bytes, '\n');
}

// After the opening quote: everything up to the closing quote, which is taken too.
template <typename Bytes>
std::string_view QuotedField(Bytes& bytes, std::string& field) {
  bytes.Append(field, [](char c) { return c == '"'; });
  bytes.Read();
  SkipBlanks(bytes);
  if (Take(bytes, '\r')) {
    TakeLineEnd(bytes);
  } else {
    Take(bytes, ',');
  }
  return field;
}

// The bytes that a plain field does not simply keep.
bool EndsOrIsDropped(char c) { return c == ',' || c == '\r' || c == '\n' || c == '\0'; }

// Up to a comma, a CR or the end. An LF does not end the field: it is dropped, and so is
// a CR right behind it; NUL bytes are dropped too.
template <typename Bytes>
std::string_view PlainField(Bytes& bytes, std::string& field) {
  bool afterDroppedLf = false;
  for (;;) {
    const std::size_t kept = field.size();
    bytes.Append(field, EndsOrIsDropped);
    if (field.size() != kept) afterDroppedLf = false;
    const int c = bytes.Read();
    if (c == kEnd || c == ',') break;
    if (c == '\r' && !afterDroppedLf) {
      TakeLineEnd(bytes);
      break;
    }
    afterDroppedLf = c == '\n';
  }
  const std::string_view text = field;
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The next field, kept in field or in part of it.
template <typename Bytes>
std::string_view NextField(Bytes& bytes, std::string& field) {
  field.clear();
  SkipBlanks(bytes);
  if (bytes.Peek() == kEnd) throw DosError(kInputPastEnd);
  if (Take(bytes, '"')) return QuotedField(bytes, field);
  return PlainField(bytes, field);
}

}  // namespace

std::string ReadField(Dos& dos, int channel) {
  ChannelBytes bytes(dos, channel);
  std::string field;
  return std::string(NextField(bytes, field));
}

FieldReader::FieldReader(Dos& dos, int channel, std::size_t blockSize)
    : dos_(dos), channel_(channel), block_(blockSize) {}

std::string_view FieldReader::Next() { return NextField(*this, field_); }

bool FieldReader::Fill() {
  const std::size_t got = dos_.ReadText(channel_, block_);
  next_ = 0;
  end_ = got;
  return end_ > 0;
}

}  // namespace votri
