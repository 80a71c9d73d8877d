#include "speech/letter_rules.h"

#include <array>
#include <optional>
#include <utility>

namespace votri {
namespace {

// One rule a line, "LEFT[L]RIGHT CODES" ("-" for none), sorted bytewise.
constexpr char kRuleText[] =
#include "letter_rules.txt"
    ;
constexpr std::string_view kRules(kRuleText + 1, sizeof kRuleText - 2);  // within the '\n's

// The contexts a rule may have, from the least: letters on the left, on the right. A
// context refines the one before it by one letter.
constexpr std::array<std::pair<int, int>, 9> kLevels{
    {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}}};
constexpr int kMostContext = 4;
constexpr char kEdge = '#';

std::string_view LineAt(std::size_t start) {
  return kRules.substr(start, kRules.find('\n', start) - start);
}

// The codes of the rule for exactly this context, if there is one.
std::optional<std::string_view> RuleFor(std::string_view context) {
  std::size_t low = 0;             // a line starts here; all lines before it are less
  std::size_t high = kRules.size();  // no line at or after it is less
  while (low < high) {
    std::size_t start = kRules.rfind('\n', low + (high - low) / 2);
    start = start == std::string_view::npos || start < low ? low : start + 1;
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

std::string_view CodesOfLetter(const std::string& padded, std::size_t at) {
  for (auto level = kLevels.rbegin(); level != kLevels.rend(); ++level) {
    const auto [left, right] = *level;
    const std::string context = padded.substr(at - left, left) + "[" + padded[at] + "]" +
                                padded.substr(at + 1, right);
    if (auto codes = RuleFor(context)) return *codes;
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
  std::string codes;
  for (std::size_t i = 0; i < letters.size(); ++i)
    codes += CodesOfLetter(padded, i + kMostContext);
  return codes;
}

}  // namespace votri
