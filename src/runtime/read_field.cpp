#include "runtime/read_field.h"

#include <algorithm>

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

// Up to a comma, a CR or the end. An LF does not end the field: it is dropped, and so is
// a CR right behind it; NUL bytes are dropped too.
template <typename Bytes>
std::string_view PlainField(Bytes& bytes, std::string& field) {
  bool afterDroppedLf = false;
  for (;;) {
    const std::size_t kept = field.size();
    bytes.Append(field, read_field::EndsOrIsDropped);
    if (field.size() != kept) afterDroppedLf = false;
    const int c = bytes.Read();
    if (c == kEnd || c == ',') break;
    if (c == '\r' && !afterDroppedLf) {
      TakeLineEnd(bytes);
      break;
    }
    afterDroppedLf = c == '\n';
  }
  std::string_view text = field;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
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

// What a bare field loses or changes: the separators and the dropped bytes anywhere, the
// blanks trimmed at its ends, and an opening quote.
bool ReadsBackBare(std::string_view text) {
  if (text.find_first_of(std::string_view(",\r\n\0", 4)) != std::string_view::npos) return false;
  if (text.empty()) return true;
  return text.front() != ' ' && text.front() != '\t' && text.front() != '"' && text.back() != ' ';
}

}  // namespace

std::optional<std::string> FieldText(std::string_view text) {
  if (ReadsBackBare(text)) return std::string(text);
  if (text.find('"') != std::string_view::npos) return std::nullopt;
  return "\"" + std::string(text) + "\"";
}

std::string ReadField(Dos& dos, int channel) {
  ChannelBytes bytes(dos, channel);
  std::string field;
  return std::string(NextField(bytes, field));
}

FieldReader::FieldReader(Dos& dos, int channel, std::size_t blockSize)
    : dos_(dos), channel_(channel), block_(blockSize + kReadableAfter) {}

// A field read in full stands in field_, which then gets its readable bytes after it.
std::string_view FieldReader::NextInFull() {
  const std::string_view field = NextField(*this, field_);
  const auto at = field.empty() ? 0 : static_cast<std::size_t>(field.data() - field_.data());
  field_.append(kReadableAfter, '\0');
  return {field_.data() + at, field.size()};
}

bool FieldReader::Fill() {
  const std::size_t got =
      dos_.ReadText(channel_, std::span(block_).first(block_.size() - kReadableAfter));
  next_ = 0;
  end_ = got;
  return end_ > 0;
}

}  // namespace votri
