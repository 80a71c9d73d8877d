#pragma once
// The word list: the dictionary from words to their sound codes, read from a Words.dat
// file. Each record holds two 20-character fields, Word (upper case) and Codes (case as
// in the file); after the entries comes the end record, both fields "END OF LIST". Every
// lookup stops at the first record whose Word is END OF LIST, so an entry of that name in
// the file hides itself and all later entries.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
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

  // The fields of record n, 1 to entries() + 1, without the blanks that pad them to 20
  // characters.
  std::string_view Word(int record) const;
  std::string_view Codes(int record) const;
  // Entries in the list, counted up to the end record; the end record follows them.
  int entries() const { return static_cast<int>(starts_.size()) - 1; }

  // The text without blanks (code 32) at either end.
  static std::string_view Trimmed(std::string_view text);

 private:
  // The records' fields, each as a length byte and its text, record after record in
  // blocks that never move; a record is known by where its text starts.
  class RecordTexts {
   public:
    // A new record with its word; its codes follow.
    std::uint32_t AppendWord(std::string_view word);
    void AppendField(std::string_view text);
    char* At(std::uint32_t start) const;

   private:
    static constexpr int kBlockBits = 16;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockSize;  // of the last block
  };
  // One place of the index: a record number (0 for a free place) and its word's hash.
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t record = 0;
  };
  struct Unfinished {};

  friend WordList LoadWordList(Dos& dos, const std::string& dosPath);
  explicit WordList(Unfinished) {}
  // Store the next entry as read from the file, its word and then its codes: the word
  // upper-cased, both fields trimmed of blanks and cut to 20 characters.
  std::string_view AddWord(std::string_view word);
  void AddCodes(std::string_view codes);
  // Adds the end record and indexes the records before the first END OF LIST word, whose
  // words have the hashes, each word at its first record.
  void Finish(std::span<const std::uint32_t> hashes);
  static std::uint32_t HashOf(std::string_view key);
  std::size_t HomeOf(std::uint32_t hash) const;
  std::size_t After(std::size_t place) const { return place + 1 == slots_.size() ? 0 : place + 1; }
  void Insert(int record, std::uint32_t hash);

  RecordTexts texts_;
  std::vector<std::uint32_t> starts_;  // of records 1, 2, ...; the last is the end record
  // Open addressing over the records, at most two thirds full.
  std::vector<Slot> slots_;
};

// Reads the word list file at dosPath (53 when it is missing, 76 when its directory is,
// 62 when the last entry has a word but no codes). The file is read on the table-file
// channel and closed after the load.
WordList LoadWordList(Dos& dos, const std::string& dosPath);

}  // namespace votri
