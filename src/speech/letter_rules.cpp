#include "speech/letter_rules.h"

#include <array>
#include <optional>
#include <vector>

namespace votri {
namespace {

// One rule a line, "CONTEXT CODES" ("-" for none; the context as Context writes it),
// sorted bytewise, in one literal: longer than the 65,536 characters every compiler must
// take (GCC and clang take it whole), but no table of pointers to relocate at start-up.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverlength-strings"
constexpr char kRuleText[] =
#include "letter_rules.txt"
    ;
#pragma GCC diagnostic pop
constexpr std::string_view kRules(kRuleText + 1, sizeof kRuleText - 2);  // within the '\n's

// The contexts a rule may have, from the least: letters on the left, on the right, and of
// the left ones those whose codes are part of the context. A context refines the one
// before it by one letter.
struct Level {
  int left, right, before;
};
constexpr std::array<Level, 9> kLevels{
    {{0, 0, 0}, {0, 1, 0}, {1, 1, 1}, {1, 2, 1}, {2, 2, 2}, {2, 3, 2}, {3, 3, 2}, {3, 4, 2},
     {4, 4, 2}}};
constexpr int kMostContext = 4;
constexpr char kEdge = '#';

std::string_view LineAt(std::size_t start) {
  return kRules.substr(start, kRules.find('\n', start) - start);
}

// The codes of the rule for exactly this context, if there is one.
std::optional<std::string_view> RuleFor(std::string_view context) {
  std::size_t low = 0;               // a line starts here; all lines before it are less
  std::size_t high = kRules.size();  // no line at or after it is less
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t start = middle == low ? low : kRules.rfind('\n', middle - 1) + 1;
    const std::string_view line = LineAt(start);
    const std::string_view key = line.substr(0, line.find(' '));
    if (key == context) {
      const std::string_view codes = line.substr(key.size() + 1);
      return codes == "-" ? std::string_view() : codes;
    }
    if (key < context) {
      low = start + line.size() + 1;
    } else {
      high = start;
    }
  }
  return std::nullopt;
}

// "CODES.CODES|LEFT[L]RIGHT": the codes already given to the last letters on the left
// ("#" beyond the word's start), those letters and the letters on the right.
std::string Context(const std::string& padded, std::size_t at,
                    const std::vector<std::string_view>& given, const Level& level) {
  std::string context;
  for (int i = level.before; i > 0; --i) {
    context += given[at - static_cast<std::size_t>(i)];
    context += i > 1 ? '.' : '|';
  }
  const auto left = static_cast<std::size_t>(level.left);
  return context + padded.substr(at - left, left) + "[" + padded[at] + "]" +
         padded.substr(at + 1, static_cast<std::size_t>(level.right));
}

std::string_view CodesOfLetter(const std::string& padded, std::size_t at,
                               const std::vector<std::string_view>& given) {
  for (auto level = kLevels.rbegin(); level != kLevels.rend(); ++level) {
    if (auto codes = RuleFor(Context(padded, at, given, *level))) return *codes;
  }
  return {};
}

bool Spellable(char ch) { return (ch >= 'A' && ch <= 'Z') || ch == '\'' || ch == '-'; }

}  // namespace

std::string SpellByRules(std::string_view word) {
  std::string letters;
  for (char ch : word)
    if (Spellable(ch)) letters += ch;
  const std::string edge(kMostContext, kEdge);
  const std::string padded = edge + letters + edge;
  // Each letter's codes, letter by letter, after those of the edge.
  std::vector<std::string_view> given(kMostContext, std::string_view(&kEdge, 1));
  std::string codes;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    given.push_back(CodesOfLetter(padded, i + kMostContext, given));
    codes += given.back();
  }
  return codes;
}

}  // namespace votri
