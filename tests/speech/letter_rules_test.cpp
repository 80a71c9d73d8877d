// The letter-to-sound rules against the words of the list they were never trained on, and
// the figures the rules' tool reported for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "speech/letter_rules.h"

namespace votri {
namespace {

// The tool holds out every twentieth entry of the list whose word it can spell.
constexpr int kHeldOutEvery = 20;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Spellable(const std::string& word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || ch == '\'' || ch == '-';
  });
}

std::vector<std::pair<std::string, std::string>> HeldOutWords() {
  const std::string list = ReadFile(VOTRI_SOURCE_DIR "/data/compiler/Words.dat");
  std::vector<std::pair<std::string, std::string>> held;
  int number = 0;
  for (std::size_t start = 0, end; start < list.size(); start = end + 2) {
    end = std::min(list.find("\r\n", start), list.size());
    const std::string line = list.substr(start, end - start);
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || comma + 1 == line.size()) continue;
    if (!Spellable(line.substr(0, comma))) continue;
    if (++number % kHeldOutEvery == 0) held.emplace_back(line.substr(0, comma), line.substr(comma + 1));
  }
  return held;
}

std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "name: N" lines of the tool's report, N as the number before any blank.
std::map<std::string, long> ReportedFigures() {
  std::map<std::string, long> figures;
  std::ifstream in(VOTRI_SOURCE_DIR "/data/letter_rules_report.txt");
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find(": ");
    if (colon != std::string::npos) figures[line.substr(0, colon)] = std::stol(line.substr(colon + 2));
  }
  return figures;
}

// The tool's figures are the program's: the same model, searched the same way. At least
// 70 % of the held-out words are spelt exactly, and at most 10 % of their codes are wrong.
TEST(LetterRules, SpellTheHeldOutWordsAsTheToolReported) {
  const auto held = HeldOutWords();
  const LetterRules rules;
  long exact = 0;
  long codes = 0;
  long wrong = 0;
  for (const auto& [word, listed] : held) {
    const std::string spelt = rules.Spell(word);
    exact += spelt == listed;
    codes += static_cast<long>(listed.size());
    wrong += static_cast<long>(Distance(listed, spelt));
  }
  const auto reported = ReportedFigures();
  EXPECT_EQ(static_cast<long>(held.size()), reported.at("held-out words"));
  EXPECT_EQ(exact, reported.at("held-out words spelt exactly"));
  EXPECT_EQ(codes, reported.at("held-out sound codes"));
  EXPECT_EQ(wrong, reported.at("held-out sound codes wrong"));
  EXPECT_GE(exact * 100, 70L * static_cast<long>(held.size())) << exact << " of " << held.size();
  EXPECT_LE(wrong * 100, 10L * codes) << wrong << " of " << codes;
}

TEST(LetterRules, SpellOnlyLettersApostrophesAndHyphens) {
  EXPECT_EQ(SpellByRules(""), "");
  EXPECT_EQ(SpellByRules("123 ,.!"), "");
  EXPECT_EQ(SpellByRules("CAT"), SpellByRules("C1A2T3"));
  EXPECT_FALSE(SpellByRules("CAT'S").empty());
}

// Words far from any the list holds still get codes, the program's one model the same as
// any other: runs of one letter, hyphens and apostrophes alone, words far longer than the
// model's history.
TEST(LetterRules, SpellWordsUnlikeTheListsAlike) {
  const LetterRules rules;
  const std::vector<std::string> words{"QQQQQQQQ", "X", "'", "--", "ZZXQJ'-'K",
                                       "ANTIDISESTABLISHMENTARIANISM", std::string(300, 'E')};
  for (const std::string& word : words) {
    const std::string codes = rules.Spell(word);
    EXPECT_EQ(codes, SpellByRules(word)) << word;
    if (word.find_first_not_of("'-") != std::string::npos) {
      EXPECT_FALSE(codes.empty()) << word;
    }
  }
}

}  // namespace
}  // namespace votri
