#include "speech/letter_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace votri {
namespace {

// The model as tools/learn_letter_rules.py writes it, in one literal: longer than the
// 65,536 characters every compiler must take (GCC and clang take it whole). It stays
// unread until the first word is spelt.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverlength-strings"
constexpr char kModelText[] =
#include "letter_rules.txt"
    ;
#pragma GCC diagnostic pop
constexpr std::string_view kModel(kModelText + 1, sizeof kModelText - 2);  // within the '\n's

// A unit of the model: a letter with the codes it gives (none, one or two). Units 0 and 1
// stand before a word's first letter and after its last.
using Unit = std::uint16_t;
constexpr Unit kWordStart = 0;
constexpr Unit kWordEnd = 1;
constexpr int kLongestHistory = 15;
// The hypotheses kept after each letter.
constexpr std::size_t kBeam = 10;

// Every value in the model's text is a digit from '#' on, 92 of them; a unit's difference
// from the one before it takes a second digit from 80 on.
constexpr char kZeroDigit = '#';
constexpr int kDigits = 92;
constexpr int kOneDigitValues = 80;

int Digit(char ch) { return ch - kZeroDigit; }

bool Spellable(char ch) { return (ch >= 'A' && ch <= 'Z') || ch == '\'' || ch == '-'; }

}  // namespace

// A trie of unit sequences, the units of a history before the one they give. Node 0 is the
// empty history; each node holds the cost of its last unit after the ones before it and
// the cost of backing off from it to a shorter history (costs in the model's scale).
class JointModel {
 public:
  explicit JointModel(std::string_view text);

  std::string Spell(std::string_view letters) const;

 private:
  using History = std::array<Unit, kLongestHistory>;
  struct Hypothesis {
    int cost;
    std::string codes;
    History history;
    bool operator<(const Hypothesis& other) const {
      return std::tie(cost, codes, history) < std::tie(other.cost, other.codes, other.history);
    }
  };

  std::size_t ReadHeader(std::string_view text);
  void ReadNodes(std::string_view text, std::size_t at);
  std::uint32_t Child(std::uint32_t node, Unit unit) const;
  // Of the history's latest units, 0, 1, ... left out: the nodes of what is left (0 when
  // the model lacks it).
  std::array<std::uint32_t, kLongestHistory + 1> Suffixes(const History& history) const;
  int Cost(const std::array<std::uint32_t, kLongestHistory + 1>& suffixes, Unit unit) const;
  std::vector<Hypothesis> Step(const std::vector<Hypothesis>& beam, char letter) const;

  int history_ = 0;  // units of history: the model's order less one
  int missing_cost_ = 0;
  std::vector<std::string> codes_;            // by unit
  std::array<std::vector<Unit>, 256> units_;  // of each letter
  std::vector<Unit> unit_;
  std::vector<std::uint8_t> cost_;
  std::vector<std::uint8_t> back_off_;
  std::vector<std::uint32_t> first_child_;  // one more than nodes: the end of the last
};

JointModel::JointModel(std::string_view text) { ReadNodes(text, ReadHeader(text)); }

// "ORDER MISSING_COST\n" then the units from 2 on, "LETTERCODES" separated by blanks.
std::size_t JointModel::ReadHeader(std::string_view text) {
  const std::size_t first_end = text.find('\n');
  const std::string_view first = text.substr(0, first_end);
  history_ = std::stoi(std::string(first)) - 1;
  missing_cost_ = std::stoi(std::string(first.substr(first.find(' ') + 1)));
  const std::size_t second_end = text.find('\n', first_end + 1);
  const std::string_view units = text.substr(first_end + 1, second_end - first_end - 1);
  codes_.assign(2, "");
  for (std::size_t start = 0; start < units.size();) {
    const std::size_t end = std::min(units.find(' ', start), units.size());
    units_[static_cast<unsigned char>(units[start])].push_back(static_cast<Unit>(codes_.size()));
    codes_.emplace_back(units.substr(start + 1, end - start - 1));
    start = end + 1;
  }
  return second_end + 1;
}

// The children of node 0, 1, 2, ... in turn, as long as nodes below the deepest level
// last: each node's back-off cost then its children, "UNIT COST" with each unit the
// difference from the one before, ended by a line end.
void JointModel::ReadNodes(std::string_view text, std::size_t at) {
  unit_.push_back(kWordStart);
  cost_.push_back(0);
  back_off_.push_back(0);
  for (std::size_t parent = 0; at < text.size(); ++parent) {
    first_child_.push_back(static_cast<std::uint32_t>(unit_.size()));
    back_off_[parent] = static_cast<std::uint8_t>(Digit(text[at++]));
    for (int unit = 0; text[at] != '\n';) {
      int step = Digit(text[at++]);
      if (step >= kOneDigitValues) step = (step - kOneDigitValues) * kDigits + Digit(text[at++]);
      unit += step;
      unit_.push_back(static_cast<Unit>(unit));
      cost_.push_back(static_cast<std::uint8_t>(Digit(text[at++])));
      back_off_.push_back(0);
    }
    ++at;
  }
  first_child_.resize(unit_.size() + 1, static_cast<std::uint32_t>(unit_.size()));
}

std::uint32_t JointModel::Child(std::uint32_t node, Unit unit) const {
  const auto begin = unit_.begin() + first_child_[node];
  const auto end = unit_.begin() + first_child_[node + 1];
  const auto found = std::lower_bound(begin, end, unit);
  return found != end && *found == unit ? static_cast<std::uint32_t>(found - unit_.begin()) : 0;
}

std::array<std::uint32_t, kLongestHistory + 1> JointModel::Suffixes(const History& history) const {
  std::array<std::uint32_t, kLongestHistory + 1> suffixes{};
  for (int skip = 0; skip < history_; ++skip) {
    std::uint32_t node = 0;
    for (int i = skip; i < history_ && (node = Child(node, history[static_cast<std::size_t>(i)])) != 0;)
      ++i;
    suffixes[static_cast<std::size_t>(skip)] = node;
  }
  return suffixes;  // the last, the empty history, is node 0
}

// The cost of the unit after the history: from the longest history the model holds it
// after, plus the back-off costs of the longer ones.
int JointModel::Cost(const std::array<std::uint32_t, kLongestHistory + 1>& suffixes,
                     Unit unit) const {
  int cost = 0;
  for (int skip = 0; skip <= history_; ++skip) {
    const std::uint32_t node = suffixes[static_cast<std::size_t>(skip)];
    if (node == 0 && skip < history_) continue;
    if (const std::uint32_t child = Child(node, unit)) return cost + cost_[child];
    cost += back_off_[node];
  }
  return cost + missing_cost_;
}

std::vector<JointModel::Hypothesis> JointModel::Step(const std::vector<Hypothesis>& beam,
                                                     char letter) const {
  std::map<History, Hypothesis> best;  // of each history, the cheapest
  for (const Hypothesis& hypothesis : beam) {
    const auto suffixes = Suffixes(hypothesis.history);
    for (Unit unit : units_[static_cast<unsigned char>(letter)]) {
      Hypothesis next{hypothesis.cost + Cost(suffixes, unit), hypothesis.codes + codes_[unit], {}};
      std::copy_n(hypothesis.history.begin() + 1, history_ - 1, next.history.begin());
      next.history[static_cast<std::size_t>(history_ - 1)] = unit;
      auto [at, added] = best.try_emplace(next.history, next);
      if (!added && next < at->second) at->second = std::move(next);
    }
  }
  std::vector<Hypothesis> next;
  for (auto& [history, hypothesis] : best) next.push_back(std::move(hypothesis));
  const std::size_t kept = std::min(kBeam, next.size());
  std::partial_sort(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(kept), next.end());
  next.resize(kept);
  return next;
}

std::string JointModel::Spell(std::string_view letters) const {
  std::vector<Hypothesis> beam{{0, "", {}}};
  beam.front().history.fill(kWordStart);
  for (char letter : letters) {
    if (units_[static_cast<unsigned char>(letter)].empty()) continue;
    beam = Step(beam, letter);
  }
  for (Hypothesis& hypothesis : beam) hypothesis.cost += Cost(Suffixes(hypothesis.history), kWordEnd);
  return std::min_element(beam.begin(), beam.end(),
                          [](const Hypothesis& a, const Hypothesis& b) {
                            return std::tie(a.cost, a.codes) < std::tie(b.cost, b.codes);
                          })
      ->codes;
}

LetterRules::LetterRules() : model_(std::make_unique<const JointModel>(kModel)) {}

LetterRules::~LetterRules() = default;

std::string LetterRules::Spell(std::string_view word) const {
  std::string letters;
  for (char ch : word)
    if (Spellable(ch)) letters += ch;
  return model_->Spell(letters);
}

std::string SpellByRules(std::string_view word) {
  static const LetterRules rules;
  return rules.Spell(word);
}

}  // namespace votri
