// The word list from any Words.dat: loaded, or refused with a DOS error; every entry
// before the end of the list is found again by its word.
#include "fuzz/fuzz_input.h"
#include "speech/word_list.h"
#include "support/memory_dos.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  testing::MemoryDos dos;
  dos.SetFile("C:\\WORDS.DAT", fuzz::Text(data, size));
  try {
    const WordList list = LoadWordList(dos, "C:\\WORDS.DAT");
    for (int record = 1; record <= list.entries() && record <= 64; ++record) {
      const std::string_view word = WordList::Trimmed(list.Word(record));
      if (word == kEndOfList) break;  // it hides itself and every later entry
      const int found = list.FindWord(word);
      fuzz::Require(found >= 1 && found <= record, "an entry that is not found");
      fuzz::Require(WordList::Trimmed(list.Word(found)) == word, "found another word");
    }
    fuzz::Require(list.FindWord(kEndOfList) == -1, "the end record found");
  } catch (const DosError&) {
  }
  return 0;
}
