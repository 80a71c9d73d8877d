#include "support/words_file.h"

#include <set>
#include <sstream>

#include "runtime/text_case.h"

namespace votri::testing {

std::string SilentWords(std::initializer_list<std::string_view> phrases) {
  std::set<std::string> words{"[LONGPAUSE]"};
  for (auto phrase : phrases) {
    std::istringstream in{std::string(UpperCase(phrase))};
    for (std::string word; in >> word;) words.insert(word);
  }
  std::string file;
  // Quoted, so that a word holding a comma stays one field.
  for (const auto& w : words) file += "\"" + w + "\",\r\n";
  return file;
}

}  // namespace votri::testing
