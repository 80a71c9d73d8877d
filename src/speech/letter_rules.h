#pragma once
// Spelling a word that the word list does not hold, by a letter-to-sound model learned
// from the list itself (tools/learn_letter_rules.py makes it).
#include <memory>
#include <string>
#include <string_view>

namespace votri {

class JointModel;

// The compiled-in model, read when made: each letter (A-Z, an apostrophe or a hyphen)
// with the codes it gives is a unit, and a word is spelt as the likeliest sequence of its
// letters' units under an n-gram model of units (a beam search from the first letter).
// Any other character is left out.
class LetterRules {
 public:
  LetterRules();
  ~LetterRules();
  LetterRules(const LetterRules&) = delete;
  LetterRules& operator=(const LetterRules&) = delete;

  // The sound codes of the word, given in upper case.
  std::string Spell(std::string_view word) const;

 private:
  std::unique_ptr<const JointModel> model_;
};

// Spell by the one model of the program, read when the first word is spelt.
std::string SpellByRules(std::string_view word);

}  // namespace votri
