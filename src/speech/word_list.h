#pragma once
// The word list: the dictionary from words to their sound codes, read from a Words.dat
// file. Each record holds two 20-character fields, Word (upper case) and Codes (case as
// in the file); after the entries comes the end record, both fields "END OF LIST". Every
// lookup stops at the first record whose Word is END OF LIST, so an entry of that name in
// the file hides itself and all later entries.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <version>
#if defined(__cpp_lib_jthread)
#include <stop_token>
#include <thread>
#endif

#include "runtime/read_field.h"

namespace votri {

class Dos;

// Words to look up, found by view.
using WordSet = std::set<std::string, std::less<>>;

inline constexpr std::size_t kFieldWidth = 20;
inline constexpr std::string_view kEndOfList = "END OF LIST";

class WordList {
 public:
  // An empty list: record 1 is the end record and every lookup finds nothing.
  WordList();

  // The number of the first record whose Word matches the word (both trimmed of blanks);
  // none when no record before the end of the list matches.
  std::optional<int> FindWord(std::string_view word) const;

  // The fields of record n, 1 to entries() + 1, without the blanks that pad them to 20
  // characters.
  std::string_view Word(int record) const;
  std::string_view Codes(int record) const;
  // Entries in the list, counted up to the end record; the end record follows them.
  int entries() const { return contents_->records - 1; }

  // The text without blanks (code 32) at either end.
  static std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
  }

 private:
  // A field is copied, upper-cased and hashed as this many bytes: the field and bytes
  // after it that mean nothing (masked off in a hash).
  static constexpr std::size_t kWordBytes = 24;
  static_assert(kWordBytes >= kFieldWidth && kWordBytes <= FieldReader::kReadableAfter);

  // The records' fields, each a length byte and its text, record after record in one
  // buffer; a record is known by where it starts.
  class RecordTexts {
   public:
    // Room for records of up to this many bytes, so that the buffer need not grow.
    void Reserve(std::size_t bytes) { Grow(bytes); }
    // Starts a record with its word, upper-cased; AppendCodes ends it. Both read
    // kWordBytes bytes from where the text starts.
    std::uint32_t AppendWord(std::string_view word);
    void AppendCodes(std::string_view codes);
    std::string_view WordAt(std::uint32_t start) const;
    std::string_view CodesAt(std::uint32_t start) const;
    std::uint32_t After(std::uint32_t start) const;

   private:
    char* Append(std::string_view text);
    void Grow(std::size_t bytes);
    // used_ bytes of room_ hold records. Appending a field writes kWordBytes after its
    // length byte, and the last word's hash reads as many: room_ has them after used_.
    std::unique_ptr<char[]> bytes_;
    std::size_t used_ = 0;
    std::size_t room_ = 0;
  };
  // One place of the index: where a record starts, or kFree, and its word's hash.
  static constexpr std::uint32_t kFree = UINT32_MAX;
  struct Slot {
    std::uint32_t hash;
    std::uint32_t start;
  };
  // Open addressing over the first records of a list, at most two thirds full. A large
  // list is indexed on a thread of its own where there are threads, so that the program
  // goes on to its prompt meanwhile; the first lookup waits for the index to be full.
  class Index {
   public:
    Index(const RecordTexts& texts, int records);
    Index(const Index&) = delete;
    Index& operator=(const Index&) = delete;
    // The place of the word among the records, as AppendWord started it, or kFree.
    std::uint32_t Find(std::string_view word, std::uint32_t hash) const;

   private:
    // Fewer records than this are indexed at once: a thread would cost more.
    static constexpr int kIndexedAtOnce = 8192;
#if defined(__cpp_lib_jthread)
    using StopToken = std::stop_token;
#else
    // A standard library without std::jthread (the WebAssembly build, which has no threads):
    // every list is indexed at once.
    struct StopToken {
      bool stop_requested() const { return false; }
    };
#endif
    void Fill(int records, const StopToken& stop);
    void Insert(std::uint32_t start, std::uint32_t hash);
    std::size_t HomeOf(std::uint32_t hash) const {
      return static_cast<std::size_t>((std::uint64_t{hash} * places_) >> 32);
    }
    std::size_t NextPlace(std::size_t place) const { return place + 1 == places_ ? 0 : place + 1; }
    const Slot* Full() const;

    const RecordTexts& texts_;
    std::size_t places_;
    // Taken as the list loads but written by the filling, so that the pages are first
    // touched off the way to the prompt.
    std::unique_ptr<Slot[]> slots_;
#if defined(__cpp_lib_jthread)
    mutable std::jthread filler_;  // last: stopped and joined before the slots go
#endif
  };
  // Where every 64th record starts, from record 1; the records between follow.
  static constexpr int kRecordsPerMark = 64;
  // The records and their index, kept in one place that never moves, since the index's
  // thread reads the records; the index goes first when the list does.
  struct Contents {
    RecordTexts texts;
    std::vector<std::uint32_t> marks;
    int records = 0;
    int indexed = 0;  // the records before the first END OF LIST word
    std::optional<Index> index;
  };
  struct Unfinished {};

  friend WordList LoadWordList(Dos& dos, const std::string& dosPath, const WordSet* only);
  explicit WordList(Unfinished) {}
  // Store the next entry as read from the file, its word and then its codes: the word
  // upper-cased, both fields trimmed of blanks and cut to 20 characters. Each is followed
  // by bytes that can be read, as FieldReader gives them.
  void AddWord(std::string_view word);
  void AddCodes(std::string_view codes);
  // Adds the end record and indexes the records before the first END OF LIST word, each
  // word at its first record.
  void Finish();
  std::uint32_t StartOf(int record) const;
  int RecordAt(std::uint32_t start) const;
  // The hash of a word of up to 20 characters, read as kWordBytes bytes.
  static std::uint32_t HashOf(const char* bytes, std::size_t size);

  std::unique_ptr<Contents> contents_ = std::make_unique<Contents>();
};

// Reads the word list file at dosPath (53 when it is missing, 76 when its directory is,
// 62 when the last entry has a word but no codes). The file is read on the table-file
// channel and closed after the load.
WordList LoadWordList(Dos& dos, const std::string& dosPath);

// The same list with only the entries whose word is one of words (upper case, without
// blanks at either end) and those of END OF LIST: each of words is found with the same
// codes as in the whole list, and no other word is found. For a reader that knows every
// word it will look up, at a fraction of the whole load.
WordList LoadWordList(Dos& dos, const std::string& dosPath, const WordSet& words);

}  // namespace votri
