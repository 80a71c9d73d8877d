// The word list from any Words.dat: loaded, or refused with a DOS error; every entry
// before the end of the list is found again by its word. An input that begins with '+'
// stands for a list as large as the shipped one, which loads another way than small ones:
// the rest of the input repeated over 1 MiB, so that its bytes fall at every place of a
// block the fields are read in, then kLargeRecords records more.
#include <string>

#include "fuzz/fuzz_input.h"
#include "speech/word_list.h"
#include "support/memory_dos.h"

namespace {

constexpr int kLargeRecords = 16384;
constexpr std::size_t kRepeatedBytes = 1024 * 1024;

std::string LargeList(const std::string& head) {
  std::string list;
  while (!head.empty() && list.size() < kRepeatedBytes) list += head;
  list += "\r\n";
  for (int record = 0; record < kLargeRecords; ++record) {
    list += "W" + std::to_string(record) + ",k\r\n";
  }
  return list;
}

// The records checked: the first 64, then every 61st, up to the first END OF LIST word.
bool Checked(int record) { return record <= 64 || record % 61 == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  std::string text = fuzz::Text(data, size);
  if (!text.empty() && text.front() == '+') text = LargeList(text.substr(1));
  testing::MemoryDos dos;
  dos.SetFile("C:\\WORDS.DAT", text);
  try {
    const WordList list = LoadWordList(dos, "C:\\WORDS.DAT");
    for (int record = 1; record <= list.entries(); ++record) {
      const std::string_view word = WordList::Trimmed(list.Word(record));
      if (word == kEndOfList) break;  // it hides itself and every later entry
      if (!Checked(record)) continue;
      const std::optional<int> found = list.FindWord(word);
      fuzz::Require(found && *found >= 1 && *found <= record, "an entry that is not found");
      fuzz::Require(WordList::Trimmed(list.Word(*found)) == word, "found another word");
    }
    fuzz::Require(!list.FindWord(kEndOfList), "the end record found");
  } catch (const DosError&) {
  }
  return 0;
}
