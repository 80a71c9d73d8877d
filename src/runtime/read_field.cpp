#include "runtime/read_field.h"

#include <algorithm>
#include <bit>

#include "runtime/error_numbers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace votri {
namespace {

constexpr int kEnd = -1;

// The bytes that a plain field does not simply keep.
bool EndsOrIsDropped(char c) { return c == ',' || c == '\r' || c == '\n' || c == '\0'; }

// Where the bytes from at to end stop being ones a plain field simply keeps. Sixteen
// bytes are tested at a time, so bytes up to 15 past the end must be readable; what is
// found there counts as the end.
std::size_t PlainRunEnd(const char* bytes, std::size_t at, std::size_t end) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  for (; at < end; at += 16) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(sixteen, comma), _mm_cmpeq_epi8(sixteen, cr)),
                     _mm_or_si128(_mm_cmpeq_epi8(sixteen, lf), _mm_cmpeq_epi8(sixteen, nul)));
    if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops)))
      return std::min(end, at + static_cast<std::size_t>(std::countr_zero(mask)));
  }
  return end;
#else
  while (at < end && !EndsOrIsDropped(bytes[at])) ++at;
  return at;
#endif
}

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

// Most fields are plain and end at a comma or at CR LF within the block at hand: such a
// field is taken where it stands (the block has kReadableAfter bytes more). Anything else
// is left to the full reading.
inline std::optional<std::string_view> FieldReader::CommonField() {
  const char* const block = block_.data();
  std::size_t at = next_;
  if (at == end_ || block[at] == ' ' || block[at] == '\t' || block[at] == '"') return {};
  at = PlainRunEnd(block, at, end_);
  std::size_t after;
  if (at < end_ && block[at] == ',') {
    after = at + 1;
  } else if (at + 1 < end_ && block[at] == '\r' && block[at + 1] == '\n') {
    after = at + 2;
  } else {
    return {};
  }
  std::string_view field(block + next_, at - next_);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  next_ = after;
  return field;
}

// A field read in full stands in field_, which then gets its readable bytes after it.
std::string_view FieldReader::NextInFull() {
  const std::string_view field = NextField(*this, field_);
  const auto at = field.empty() ? 0 : static_cast<std::size_t>(field.data() - field_.data());
  field_.append(kReadableAfter, '\0');
  return {field_.data() + at, field.size()};
}

std::string_view FieldReader::Next() {
  if (const auto field = CommonField()) return *field;
  return NextInFull();
}

bool FieldReader::Fill() {
  const std::size_t got =
      dos_.ReadText(channel_, std::span(block_).first(block_.size() - kReadableAfter));
  next_ = 0;
  end_ = got;
  return end_ > 0;
}

}  // namespace votri
