// Loading Words.dat into the word list and finding a word in it.
#include "speech/word_list.h"

#include <algorithm>
#include <array>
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

// A record starts only where the longest one fits in its block.
std::uint32_t WordList::RecordTexts::AppendWord(std::string_view word) {
  if (used_ + 2 * (1 + kFieldWidth) > kBlockSize) {
    if (blocks_.size() == kMostBlocks) throw std::length_error("the word list is too large");
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    used_ = 0;
  }
  const auto start = static_cast<std::uint32_t>((blocks_.size() - 1) << kBlockBits | used_);
  AppendField(word);
  return start;
}

void WordList::RecordTexts::AppendField(std::string_view text) {
  char* to = blocks_.back().get() + used_;
  *to = static_cast<char>(text.size());
  std::copy(text.begin(), text.end(), to + 1);
  used_ += 1 + text.size();
}

char* WordList::RecordTexts::At(std::uint32_t start) const {
  return blocks_[start >> kBlockBits].get() + (start & (kBlockSize - 1));
}

WordList::WordList() { Finish({}); }

std::string_view WordList::Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Cut to its 20 characters, a field may end in blanks again. Upper-casing changes no
// blank, so the word is upper-cased where it is kept.
std::string_view WordList::AddWord(std::string_view word) {
  const std::string_view kept = Trimmed(Cut(Trimmed(word)));
  const std::uint32_t start = texts_.AppendWord(kept);
  char* const text = texts_.At(start) + 1;
  MakeUpperCase({text, kept.size()});
  starts_.push_back(start);
  return {text, kept.size()};
}

void WordList::AddCodes(std::string_view codes) {
  texts_.AppendField(Trimmed(Cut(Trimmed(codes))));
}

// A lookup sees only the records before the first END OF LIST word, so the index stops
// there; the end record makes sure there is one.
// The records go in a batch at a time: the places of a batch are fetched from memory
// together before the first of them is filled.
void WordList::Finish(std::span<const std::uint32_t> hashes) {
  AddWord(kEndOfList);
  AddCodes(kEndOfList);
  slots_.assign(hashes.size() + hashes.size() / 2 + 1, Slot{});
  constexpr std::size_t kAhead = 16;
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    if (i + kAhead < hashes.size()) __builtin_prefetch(&slots_[HomeOf(hashes[i + kAhead])]);
    Insert(static_cast<int>(i + 1), hashes[i]);
  }
}

void WordList::Insert(int record, std::uint32_t hash) {
  for (std::size_t place = HomeOf(hash);; place = After(place)) {
    Slot& slot = slots_[place];
    if (slot.record == 0) {
      slot = {hash, static_cast<std::uint32_t>(record)};
      return;
    }
    if (slot.hash == hash && Word(static_cast<int>(slot.record)) == Word(record)) return;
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
    if (key.size() - at >= 8) {
      std::memcpy(&part, key.data() + at, 8);
    } else {
      for (std::size_t i = key.size(); i-- > at;) part = part << 8 | static_cast<unsigned char>(key[i]);
    }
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
  std::vector<std::uint32_t> hashes;  // of the words before the first END OF LIST
  bool ended = false;
  FieldReader fields(dos, channel);
  while (!fields.AtEnd()) {
    const std::string_view word = list.AddWord(fields.Next());
    ended = ended || word == kEndOfList;
    if (!ended) hashes.push_back(WordList::HashOf(word));
    list.AddCodes(fields.Next());
  }
  dos.Close(channel);
  list.Finish(hashes);
  return list;
}

}  // namespace votri
