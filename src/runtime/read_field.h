#pragma once
// The text-file reader: a file open for reading is a sequence of fields separated by
// commas and line ends; each call takes the next field.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dos.h"

namespace votri {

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
  std::string_view Next();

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

  std::optional<std::string_view> CommonField();
  std::string_view NextInFull();

  Dos& dos_;
  int channel_;
  std::vector<char> block_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::string field_;
};

}  // namespace votri
