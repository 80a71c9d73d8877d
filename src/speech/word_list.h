#pragma once
// The word list: the dictionary from words to their sound codes, read from a Words.dat
// file. Each record holds two 20-character fields, Word (upper case) and Codes (case as
// in the file); after the entries comes the end record, both fields "END OF LIST". Every
// lookup stops at the first record whose Word is END OF LIST, so an entry of that name in
// the file hides itself and all later entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace votri {

class Dos;

inline constexpr std::size_t kFieldWidth = 20;
inline constexpr std::string_view kEndOfList = "END OF LIST";

class WordList {
 public:
  // An empty list: record 1 is the end record and every lookup gives -1.
  WordList();

  // The number of the first record whose Word matches the word (both trimmed of blanks),
  // or -1 when no record before the end of the list matches.
  int FindWord(std::string_view word) const;

  // The fields of record n, 1 to entries() + 1, each 20 characters.
  std::string_view Word(int record) const;
  std::string_view Codes(int record) const;
  // Entries in the list, counted up to the end record; the end record follows them.
  int entries() const { return static_cast<int>(records_.size()) - 2; }

  // The text without blanks (code 32) at either end.
  static std::string_view Trimmed(std::string_view text);

 private:
  using Field = std::array<char, kFieldWidth>;
  struct Record {
    Field word;
    Field codes;
  };
  // One place of the index: a record number (0 for a free place) and its word's hash.
  struct Slot {
    std::uint32_t hash = 0;
    int record = 0;
  };
  friend WordList LoadWordList(Dos& dos, const std::string& dosPath);
  // Stores the next entry as read from the file: the word upper-cased, both fields
  // trimmed of blanks, then cut or padded to 20 characters.
  void Add(std::string_view word, std::string_view codes);
  // Indexes every record before the first END OF LIST word, each word at its first record.
  void BuildIndex();
  static Field Fit(std::string_view text);
  static Record EndRecord();
  std::string_view Key(int record) const { return Trimmed(Word(record)); }
  static std::uint32_t HashOf(std::string_view key);
  std::size_t PlaceOf(std::string_view key, std::uint32_t hash) const;

  std::vector<Record> records_;  // record 0 is never used; the last one is the end record
  // Open addressing over the records, at most half full, its size a power of two.
  std::vector<Slot> slots_;
};

// Reads the word list file at dosPath (53 when it is missing, 76 when its directory is,
// 62 when the last entry has a word but no codes). The file is read on the table-file
// channel and closed after the load.
WordList LoadWordList(Dos& dos, const std::string& dosPath);

}  // namespace votri
