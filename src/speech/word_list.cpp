// Loading Words.dat into the word list and finding a word in it.
#include "speech/word_list.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "runtime/dos.h"
#include "runtime/read_field.h"
#include "runtime/text_case.h"

namespace votri {
namespace {

// The most blocks that starts of 32 bits can tell apart.
constexpr std::size_t kMostBlocks = std::size_t{1} << 16;

std::string_view Cut(std::string_view text) { return text.substr(0, kFieldWidth); }

}  // namespace

std::uint32_t WordList::RecordTexts::Append(std::string_view word, std::string_view codes) {
  const std::size_t size = 2 + word.size() + codes.size();
  if (used_ + size > kBlockSize) {
    if (blocks_.size() == kMostBlocks) throw std::length_error("the word list is too large");
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    used_ = 0;
  }
  char* text = blocks_.back().get() + used_;
  *text++ = static_cast<char>(word.size());
  text = std::copy(word.begin(), word.end(), text);
  *text++ = static_cast<char>(codes.size());
  std::copy(codes.begin(), codes.end(), text);
  const auto start = static_cast<std::uint32_t>((blocks_.size() - 1) << kBlockBits | used_);
  used_ += size;
  return start;
}

const char* WordList::RecordTexts::At(std::uint32_t start) const {
  return blocks_[start >> kBlockBits].get() + (start & (kBlockSize - 1));
}

WordList::WordList() { Finish(); }

std::string_view WordList::Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Cut to its 20 characters, a field may end in blanks again.
void WordList::Add(std::string_view word, std::string_view codes) {
  const std::string upper = UpperCase(word);
  starts_.push_back(texts_.Append(Trimmed(Cut(Trimmed(upper))), Trimmed(Cut(Trimmed(codes)))));
}

// A lookup sees only the records before the first END OF LIST word, so the index stops
// there; the end record makes sure there is one.
void WordList::Finish() {
  starts_.push_back(texts_.Append(kEndOfList, kEndOfList));
  slots_.assign(starts_.size() + starts_.size() / 2 + 1, Slot{});
  for (int record = 1; Word(record) != kEndOfList; ++record)
    Insert(static_cast<std::uint32_t>(record), HashOf(Word(record)));
}

void WordList::Insert(std::uint32_t record, std::uint32_t hash) {
  const std::string_view key = Word(static_cast<int>(record));
  for (std::size_t place = HomeOf(hash);; place = After(place)) {
    Slot& slot = slots_[place];
    if (slot.record == 0) {
      slot = {hash, record};
      return;
    }
    if (slot.hash == hash && Word(static_cast<int>(slot.record)) == key) return;
  }
}

int WordList::FindWord(std::string_view word) const {
  const std::string_view key = Trimmed(word);
  const std::uint32_t hash = HashOf(key);
  for (std::size_t place = HomeOf(hash); slots_[place].record != 0; place = After(place)) {
    const Slot& slot = slots_[place];
    const int record = static_cast<int>(slot.record);
    if (slot.hash == hash && Word(record) == key) return record;
  }
  return -1;
}

// Eight bytes at a time, each mixed in by a multiplication; the high half of the result
// is the best mixed.
std::uint32_t WordList::HashOf(std::string_view key) {
  std::uint64_t hash = 0x9E3779B97F4A7C15u ^ key.size();
  for (std::size_t at = 0; at < key.size(); at += 8) {
    std::uint64_t part = 0;
    std::memcpy(&part, key.data() + at, std::min<std::size_t>(8, key.size() - at));
    hash = (hash ^ part) * 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 32;
  }
  return static_cast<std::uint32_t>((hash * 0xC4CEB9FE1A85EC53u) >> 32);
}

// The hash scaled to the places of the index.
std::size_t WordList::HomeOf(std::uint32_t hash) const {
  return static_cast<std::size_t>((std::uint64_t{hash} * slots_.size()) >> 32);
}

std::string_view WordList::Word(int record) const {
  const char* text = texts_.At(starts_.at(static_cast<std::size_t>(record - 1)));
  return {text + 1, static_cast<unsigned char>(text[0])};
}

std::string_view WordList::Codes(int record) const {
  const std::string_view word = Word(record);
  const char* codes = word.data() + word.size();
  return {codes + 1, static_cast<unsigned char>(codes[0])};
}

// The end of the file is tested only before a word, never between a word and its codes.
WordList LoadWordList(Dos& dos, const std::string& dosPath) {
  constexpr int channel = kTableChannel;
  dos.Open(channel, dosPath, FileMode::Input);
  WordList list{WordList::Unfinished{}};
  FieldReader fields(dos, channel);
  while (!fields.AtEnd()) {
    const std::string word(fields.Next());
    list.Add(word, fields.Next());
  }
  dos.Close(channel);
  list.Finish();
  return list;
}

}  // namespace votri
