// Loading Words.dat into the word list and finding a word in it.
#include "speech/word_list.h"

#include <algorithm>

#include "app/console.h"
#include "app/error_trap.h"
#include "app/read_field.h"
#include "host/dos/dos.h"

namespace votri {

WordList::WordList() : records_{EndRecord(), EndRecord()} {}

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

// The entry takes the place of the end record, and a new end record follows it. Lookups
// see only the records before the first END OF LIST word, so the index stops there.
void WordList::Add(std::string_view word, std::string_view codes) {
  const int record = static_cast<int>(records_.size()) - 1;
  records_.back() = {Fit(Trimmed(UpperCase(word))), Fit(Trimmed(codes))};
  records_.push_back(EndRecord());
  if (indexEnded_) return;
  const std::string_view key = Trimmed(Word(record));
  if (key == kEndOfList)
    indexEnded_ = true;
  else
    index_.try_emplace(std::string(key), record);
}

int WordList::FindWord(std::string_view word) const {
  const auto found = index_.find(Trimmed(word));
  return found == index_.end() ? -1 : found->second;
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
  constexpr int channel = ErrorTrap::kTableChannel;
  dos.Open(channel, dosPath, FileMode::Input);
  WordList list;
  while (!dos.AtEnd(channel)) {
    const std::string word = ReadField(dos, channel);
    const std::string codes = ReadField(dos, channel);
    list.Add(word, codes);
  }
  dos.Close(channel);
  return list;
}

}  // namespace votri
