#pragma once
// The text-file reader: a file open for reading is a sequence of fields separated by
// commas and line ends; each call takes the next field.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dos.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace votri {
namespace read_field {

// The bytes that a plain field does not simply keep.
inline bool EndsOrIsDropped(char c) { return c == ',' || c == '\r' || c == '\n' || c == '\0'; }

// Where the bytes from at to end stop being ones a plain field simply keeps. Sixteen
// bytes are tested at a time, so bytes up to 15 past the end must be readable; what is
// found there counts as the end.
inline std::size_t PlainRunEnd(const char* bytes, std::size_t at, std::size_t end) {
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

}  // namespace read_field

// The next field of the file on the channel; DosError 62 when only blanks are left.
std::string ReadField(Dos& dos, int channel);

// The text as a field to write so that ReadField reads it back as it is: bare when it can
// be, else in double quotes. Nothing when it needs the quotes and holds a double quote,
// which no field can.
std::optional<std::string> FieldText(std::string_view text);

// Reads the fields of a file open on a channel as ReadField does, taking the file's bytes
// from the Dos in blocks rather than one at a time. It reads ahead, so nothing else may
// read the channel while it is in use.
class FieldReader {
 public:
  static constexpr std::size_t kBlockSize = 128 * 1024;
  // Bytes after a field that may be read as well, so that a short field can be copied a
  // fixed number of bytes at a time; what they hold means nothing.
  static constexpr std::size_t kReadableAfter = 32;

  explicit FieldReader(Dos& dos, int channel, std::size_t blockSize = kBlockSize);

  // True when no byte of the file is left.
  bool AtEnd() { return Peek() < 0; }
  // The next field, valid until the next call, with kReadableAfter bytes after it; DosError
  // 62 when only blanks are left.
  std::string_view Next() {
    if (const auto field = CommonField()) return *field;
    return NextInFull();
  }

  // The bytes of the file, one at a time and a run at a time: the next byte or -1 at the
  // end; Append adds the bytes before the first that stop() holds for (or the end) to text.
  int Peek() { return next_ < end_ || Fill() ? static_cast<unsigned char>(block_[next_]) : -1; }
  int Read() { return next_ < end_ || Fill() ? static_cast<unsigned char>(block_[next_++]) : -1; }
  template <typename Stop>
  void Append(std::string& text, Stop stop) {
    while (next_ < end_ || Fill()) {
      std::size_t at = next_;
      while (at < end_ && !stop(block_[at])) ++at;
      text.append(block_.data() + next_, at - next_);
      next_ = at;
      if (at < end_) return;
    }
  }

 private:
  bool Fill();
  std::string_view NextInFull();

  // Most fields are plain and end at a comma or at CR LF within the block at hand: such a
  // field is taken where it stands (the block has kReadableAfter bytes more). Anything
  // else is left to the full reading.
  std::optional<std::string_view> CommonField() {
    const char* const block = block_.data();
    std::size_t at = next_;
    if (at == end_ || block[at] == ' ' || block[at] == '\t' || block[at] == '"') return {};
    at = read_field::PlainRunEnd(block, at, end_);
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

  Dos& dos_;
  int channel_;
  std::vector<char> block_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::string field_;
};

}  // namespace votri
