// Loading Words.dat into the word list and finding a word in it.
#include "speech/word_list.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "runtime/console.h"
#include "runtime/read_field.h"
#include "runtime/dos.h"

namespace votri {
WordList::WordList() : records_{EndRecord(), EndRecord()} { BuildIndex(); }

std::string_view WordList::Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

WordList::Field WordList::Fit(std::string_view text) {
  Field field;
  field.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), kFieldWidth), field.begin());
  return field;
}

WordList::Record WordList::EndRecord() { return {Fit(kEndOfList), Fit(kEndOfList)}; }

// The entry takes the place of the end record, and a new end record follows it.
void WordList::Add(std::string_view word, std::string_view codes) {
  records_.back() = {Fit(Trimmed(UpperCase(word))), Fit(Trimmed(codes))};
  records_.push_back(EndRecord());
}

// A lookup sees only the records before the first END OF LIST word, so the index stops
// there; the end record makes sure there is one.
void WordList::BuildIndex() {
  slots_.assign(std::bit_ceil(2 * records_.size()), Slot{});
  for (int record = 1; Key(record) != kEndOfList; ++record) {
    const std::uint32_t hash = HashOf(Key(record));
    Slot& slot = slots_[PlaceOf(Key(record), hash)];
    if (slot.record == 0) slot = {hash, record};
  }
}

int WordList::FindWord(std::string_view word) const {
  const std::string_view key = Trimmed(word);
  const int record = slots_[PlaceOf(key, HashOf(key))].record;
  return record > 0 ? record : -1;
}

std::uint32_t WordList::HashOf(std::string_view key) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

// The place that holds the key, or the free place where it would go.
std::size_t WordList::PlaceOf(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.record == 0 || (slot.hash == hash && Key(slot.record) == key)) return i;
  }
}

std::string_view WordList::Word(int record) const {
  const Field& field = records_.at(static_cast<std::size_t>(record)).word;
  return {field.data(), field.size()};
}

std::string_view WordList::Codes(int record) const {
  const Field& field = records_.at(static_cast<std::size_t>(record)).codes;
  return {field.data(), field.size()};
}

// The end of the file is tested only before a word, never between a word and its codes.
WordList LoadWordList(Dos& dos, const std::string& dosPath) {
  constexpr int channel = kTableChannel;
  dos.Open(channel, dosPath, FileMode::Input);
  WordList list;
  while (!dos.AtEnd(channel)) {
    const std::string word = ReadField(dos, channel);
    const std::string codes = ReadField(dos, channel);
    list.Add(word, codes);
  }
  dos.Close(channel);
  list.BuildIndex();
  return list;
}

}  // namespace votri
