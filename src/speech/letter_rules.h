#pragma once
// Spelling a word that the word list does not hold, by letter-to-sound rules learned from
// the list itself (tools/learn_letter_rules.py makes them).
#include <string>
#include <string_view>

namespace votri {

// The sound codes of the word, given in upper case, letter by letter from the first: each
// letter (A-Z, an apostrophe or a hyphen) gives the codes of the rule whose context
// matches the most, the letters around it and the codes given to the two before it. Any
// other character is left out.
std::string SpellByRules(std::string_view word);

}  // namespace votri
