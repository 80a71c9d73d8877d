// Loading Words.dat into the word list and finding a word in it.
#include "speech/word_list.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>

#include "runtime/dos.h"
#include "runtime/program_exit.h"
#include "runtime/text_case.h"

namespace votri {
namespace {

// What a field keeps of the text: trimmed, and cut to its 20 characters, after which it
// may end in blanks again.
inline std::string_view Kept(std::string_view text) {
  if (text.size() <= kFieldWidth && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
    return text;
  text = WordList::Trimmed(text);
  return text.size() > kFieldWidth ? WordList::Trimmed(text.substr(0, kFieldWidth)) : text;
}

template <typename Word>
Word Load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The words a load keeps (every word, without a set), a bit for each of their lengths and
// a bit for each of their sketches, which together settle nearly every other field at a
// glance.
class WantedWords {
 public:
  explicit WantedWords(const WordSet* words) : words_(words) {
    if (!words) return;
    for (std::string_view word : *words)
      if (word.size() <= kFieldWidth) Mark(word);
    Mark(kEndOfList);
  }
  // The word of a field as a record keeps it (upper case) is one of the words, or END OF
  // LIST. The field is followed by bytes that can be read, as FieldReader gives them.
  bool Want(std::string_view field) const {
    if (!words_) return true;
    const std::string_view kept = Kept(field);
    if ((lengths_ >> kept.size() & 1u) == 0 || !sketches_[SketchOf(kept.data(), kept.size())])
      return false;
    std::array<char, kFieldWidth> upper;
    std::transform(kept.begin(), kept.end(), upper.begin(), UpperCased);
    const std::string_view word(upper.data(), kept.size());
    return word == kEndOfList || words_->contains(word);
  }

 private:
  static constexpr std::size_t kSketchBytes = 8;
  static constexpr int kSketchBits = 16;

  void Mark(std::string_view word) {
    lengths_ |= 1u << word.size();
    std::array<char, kFieldWidth + kSketchBytes> padded{};
    std::copy(word.begin(), word.end(), padded.begin());
    sketches_.set(SketchOf(padded.data(), word.size()));
  }
  // The length and the first eight bytes of a word with bit 5 of each cleared, so that a
  // word and its upper-cased form have the same sketch. Reads eight bytes.
  static std::size_t SketchOf(const char* bytes, std::size_t size) {
    const std::size_t kept = std::min(size, kSketchBytes);
    const std::uint64_t mask = kept == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * kept);
    const std::uint64_t caseless = Load<std::uint64_t>(bytes) & mask & 0xDFDFDFDFDFDFDFDFu;
    return static_cast<std::size_t>(((caseless ^ size) * 0x9E3779B97F4A7C15u) >> (64 - kSketchBits));
  }

  const WordSet* words_;
  std::uint32_t lengths_ = 0;
  std::bitset<std::size_t{1} << kSketchBits> sketches_;
};
static_assert(kFieldWidth < 32);

std::uint64_t Mixed(std::uint64_t hash, std::uint64_t part) {
  hash = (hash ^ part) * 0xFF51AFD7ED558CCDu;
  return hash ^ hash >> 32;
}

}  // namespace

std::uint32_t WordList::RecordTexts::AppendWord(std::string_view word) {
  const auto start = static_cast<std::uint32_t>(used_);
  char* const text = Append(word);
  for (std::size_t at = 0; at < kWordBytes; ++at) text[at] = UpperCased(text[at]);
  return start;
}

void WordList::RecordTexts::AppendCodes(std::string_view codes) { Append(codes); }

// A fixed number of bytes is copied, whatever the length; those past the text are written
// over by the next field.
char* WordList::RecordTexts::Append(std::string_view text) {
  if (used_ + 1 + kWordBytes > room_) Grow(2 * room_);
  char* const to = bytes_.get() + used_;
  *to = static_cast<char>(text.size());
  std::memcpy(to + 1, text.data(), kWordBytes);
  used_ += 1 + text.size();
  return to + 1;
}

// Starts are 32 bits: the records stay below 4 GiB.
void WordList::RecordTexts::Grow(std::size_t bytes) {
  constexpr std::size_t kFewest = 4096;
  bytes = std::clamp(bytes + 1 + kWordBytes, kFewest, std::size_t{kFree});
  if (used_ + 1 + kWordBytes > bytes) throw ProgramFault("the word list is too large");
  std::unique_ptr<char[]> grown(new char[bytes]);
  if (used_ > 0) std::memcpy(grown.get(), bytes_.get(), used_);
  bytes_ = std::move(grown);
  room_ = bytes;
}

std::string_view WordList::RecordTexts::WordAt(std::uint32_t start) const {
  const char* word = bytes_.get() + start;
  return {word + 1, static_cast<unsigned char>(word[0])};
}

std::string_view WordList::RecordTexts::CodesAt(std::uint32_t start) const {
  const std::string_view word = WordAt(start);
  const char* codes = word.data() + word.size();
  return {codes + 1, static_cast<unsigned char>(codes[0])};
}

std::uint32_t WordList::RecordTexts::After(std::uint32_t start) const {
  const std::string_view codes = CodesAt(start);
  return static_cast<std::uint32_t>(codes.data() + codes.size() - bytes_.get());
}

WordList::WordList() { Finish(); }

inline void WordList::AddWord(std::string_view word) {
  Contents& c = *contents_;
  const std::uint32_t start = c.texts.AppendWord(Kept(word));
  if (c.records % kRecordsPerMark == 0) c.marks.push_back(start);
  ++c.records;
  if (c.indexed + 1 == c.records && c.texts.WordAt(start) != kEndOfList) c.indexed = c.records;
}

inline void WordList::AddCodes(std::string_view codes) {
  contents_->texts.AppendCodes(Kept(codes));
}

// The end record makes sure the list ends.
void WordList::Finish() {
  constexpr std::array<char, kWordBytes> kEnd{"END OF LIST"};
  AddWord({kEnd.data(), kEndOfList.size()});
  AddCodes({kEnd.data(), kEndOfList.size()});
  contents_->index.emplace(contents_->texts, contents_->indexed);
}

// The slots are taken here, so that a list too large for memory fails as it loads.
WordList::Index::Index(const RecordTexts& texts, int records)
    : texts_(texts),
      places_(static_cast<std::size_t>(records + records / 2 + 1)),
      slots_(new Slot[places_]) {
#if defined(__cpp_lib_jthread)
  if (records >= kIndexedAtOnce) {
    filler_ = std::jthread([this, records](std::stop_token stop) { Fill(records, stop); });
    return;
  }
#endif
  Fill(records, {});
}

// Each word's place is fetched from memory some records before the word goes in, so
// that the fetches overlap. Every word goes in at its first record.
void WordList::Index::Fill(int records, const StopToken& stop) {
  constexpr int kAhead = 16;
  constexpr int kBetweenStopChecks = 4096;  // records, or places to clear
  struct Coming {
    std::uint32_t start;
    std::uint32_t hash;
  };
  std::array<Coming, kAhead> coming;
  for (std::size_t place = 0; place < places_; place += kBetweenStopChecks) {
    if (stop.stop_requested()) return;
    std::fill_n(slots_.get() + place, std::min<std::size_t>(kBetweenStopChecks, places_ - place),
                Slot{0, kFree});
  }
  std::uint32_t ahead = 0;  // where the record kAhead records on starts; record 1 at 0
  for (int record = 1; record <= records + kAhead; ++record) {
    if (record % kBetweenStopChecks == 0 && stop.stop_requested()) return;
    Coming& next = coming[record % kAhead];
    if (record > kAhead) Insert(next.start, next.hash);  // record - kAhead
    if (record <= records) {
      const std::string_view word = texts_.WordAt(ahead);
      next = {ahead, HashOf(word.data(), word.size())};
      __builtin_prefetch(&slots_[HomeOf(next.hash)]);
      ahead = texts_.After(ahead);
    }
  }
}

void WordList::Index::Insert(std::uint32_t start, std::uint32_t hash) {
  const std::string_view word = texts_.WordAt(start);
  for (std::size_t place = HomeOf(hash);; place = NextPlace(place)) {
    Slot& slot = slots_[place];
    if (slot.start == kFree) {
      slot = {hash, start};
      return;
    }
    if (slot.hash == hash && texts_.WordAt(slot.start) == word) return;
  }
}

const WordList::Slot* WordList::Index::Full() const {
#if defined(__cpp_lib_jthread)
  if (filler_.joinable()) filler_.join();
#endif
  return slots_.get();
}

std::uint32_t WordList::Index::Find(std::string_view word, std::uint32_t hash) const {
  const Slot* const slots = Full();
  for (std::size_t place = HomeOf(hash); slots[place].start != kFree; place = NextPlace(place)) {
    const Slot& slot = slots[place];
    if (slot.hash == hash && texts_.WordAt(slot.start) == word) return slot.start;
  }
  return kFree;
}

// No word in the list is longer than a field.
std::optional<int> WordList::FindWord(std::string_view word) const {
  const std::string_view key = Trimmed(word);
  if (key.size() > kFieldWidth) return std::nullopt;
  std::array<char, kWordBytes> padded{};
  std::copy(key.begin(), key.end(), padded.begin());
  const std::uint32_t start = contents_->index->Find(key, HashOf(padded.data(), key.size()));
  if (start == kFree) return std::nullopt;
  return RecordAt(start);
}

// Three pieces of eight bytes, each mixed in by a multiplication, the bytes past the
// word's end masked off: the same work for every word, with no branch to guess. The
// length tells apart words that differ only in NUL bytes at the end. The high half of
// the last product is the best mixed.
std::uint32_t WordList::HashOf(const char* bytes, std::size_t size) {
  std::uint64_t hash = 0x9E3779B97F4A7C15u ^ size;
  for (std::size_t at = 0; at < kWordBytes; at += 8) {
    const std::size_t kept = size > at ? std::min<std::size_t>(size - at, 8) : 0;
    const std::uint64_t mask = kept == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * kept);
    hash = Mixed(hash, Load<std::uint64_t>(bytes + at) & mask);
  }
  return static_cast<std::uint32_t>((hash * 0xC4CEB9FE1A85EC53u) >> 32);
}

std::uint32_t WordList::StartOf(int record) const {
  if (record < 1 || record > contents_->records) throw ProgramFault("no such record");
  const Contents& c = *contents_;
  std::uint32_t start = c.marks[static_cast<std::size_t>((record - 1) / kRecordsPerMark)];
  for (int i = (record - 1) % kRecordsPerMark; i > 0; --i) start = c.texts.After(start);
  return start;
}

// The records start in their order: the mark at or before the start, then the records
// from there.
int WordList::RecordAt(std::uint32_t start) const {
  const Contents& c = *contents_;
  const auto mark = std::upper_bound(c.marks.begin(), c.marks.end(), start) - 1;
  int record = static_cast<int>(mark - c.marks.begin()) * kRecordsPerMark + 1;
  for (std::uint32_t at = *mark; at != start; at = c.texts.After(at)) ++record;
  return record;
}

std::string_view WordList::Word(int record) const {
  return contents_->texts.WordAt(StartOf(record));
}

std::string_view WordList::Codes(int record) const {
  return contents_->texts.CodesAt(StartOf(record));
}

// The end of the file is tested only before a word, never between a word and its codes.
// Reads the file's entries, all of them or only those of the words given (the friend of
// WordList that the two loads share).
WordList LoadWordList(Dos& dos, const std::string& dosPath, const WordSet* only);

WordList LoadWordList(Dos& dos, const std::string& dosPath, const WordSet* only) {
  constexpr int channel = kTableChannel;
  dos.Open(channel, dosPath, FileMode::kInput);
  WordList list{WordList::Unfinished{}};
  // A record takes no more room than its fields and their separators in the file (the
  // last one byte more), and the end record 2 + 2 * 11 bytes. A few words need no room
  // made ready.
  if (!only) {
    const std::int64_t length = std::max<std::int64_t>(dos.Length(channel), 0);
    list.contents_->texts.Reserve(static_cast<std::size_t>(length) + 1 +
                                  2 * (1 + kEndOfList.size()));
  }
  const WantedWords wanted(only);
  FieldReader fields(dos, channel);
  while (!fields.AtEnd()) {
    const std::string_view word = fields.Next();
    if (!wanted.Want(word)) {
      fields.Next();
      continue;
    }
    list.AddWord(word);
    list.AddCodes(fields.Next());
  }
  dos.Close(channel);
  list.Finish();
  return list;
}

WordList LoadWordList(Dos& dos, const std::string& dosPath) {
  return LoadWordList(dos, dosPath, nullptr);
}

WordList LoadWordList(Dos& dos, const std::string& dosPath, const WordSet& words) {
  return LoadWordList(dos, dosPath, &words);
}

}  // namespace votri
