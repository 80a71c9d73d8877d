#include "speech/letter_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace votri {
namespace {

// The model as tools/learn_letter_rules.py writes it, in one literal: longer than the
// 65,536 characters every compiler must take (GCC and clang take it whole). It stays
// unread until the first word is spelt, and so stands apart from the program's other
// constants, in the section of large ones that the linker places after all the rest: pages
// of it next to those the program reads would be mapped with them, though never read.
#if defined(__ELF__)
#define VOTRI_APART [[gnu::section(".lrodata")]]
#else
#define VOTRI_APART
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverlength-strings"
VOTRI_APART constexpr char kModelText[] =
#include "letter_rules.txt"
    ;
#pragma GCC diagnostic pop
constexpr std::string_view kModel(kModelText + 1, sizeof kModelText - 2);  // after the first '\n'

// A unit of the model: a letter with the codes it gives (none, one or two). Units 0 and 1
// stand before a word's first letter and after its last.
using Unit = std::uint16_t;
constexpr Unit kWordStart = 0;
constexpr Unit kWordEnd = 1;
constexpr int kLongestHistory = 8;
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
  using Suffixes = std::array<std::uint32_t, kLongestHistory + 1>;
  struct Hypothesis {
    int cost;
    std::string codes;
    History history;
  };
  // A hypothesis after the next letter: one of the beam's with one more unit.
  struct Candidate {
    int cost;
    std::uint32_t parent;
    Unit unit;
    History history;
  };

  std::size_t ReadHeader(std::string_view text);
  void ReadNodes(std::string_view text, std::size_t at);
  std::pair<std::vector<Unit>::const_iterator, std::vector<Unit>::const_iterator> Children(
      std::uint32_t node) const;
  int BackOff(std::uint32_t node) const;
  std::uint32_t Child(std::uint32_t node, Unit unit) const;
  // Of the history's earliest units, 0, 1, ... left out: the nodes of what is left (0 when
  // the model lacks it), the last the empty history.
  Suffixes SuffixesOf(const History& history) const;
  // The costs of the letter's units (in order) after the history.
  void UnitCosts(const Suffixes& suffixes, const std::vector<Unit>& units,
                 std::vector<int>& costs) const;
  int Cost(const Suffixes& suffixes, Unit unit) const;
  // Less by cost, then by codes, then by history: the order the beam keeps.
  bool Better(const std::vector<Hypothesis>& beam, const Candidate& a, const Candidate& b) const;
  static void DropCostlierThanBeam(std::vector<Candidate>& candidates);
  std::vector<Hypothesis> Step(const std::vector<Hypothesis>& beam, char letter) const;

  int history_ = 0;  // units of history: the model's order less one
  int missing_cost_ = 0;
  std::vector<std::string> codes_;            // by unit
  std::array<std::vector<Unit>, 256> units_;  // of each letter
  std::vector<Unit> unit_;
  std::vector<std::uint8_t> cost_;
  // Of the nodes above the deepest level only (the others have no children):
  std::vector<std::uint8_t> back_off_;
  std::vector<std::uint32_t> first_child_;  // one more: the end of the last's children
};

JointModel::JointModel(std::string_view text) { ReadNodes(text, ReadHeader(text)); }

// "ORDER MISSING_COST NODES PARENTS\n" (PARENTS: the nodes above the deepest level) then
// the units from 2 on, "LETTERCODES" separated by blanks.
std::size_t JointModel::ReadHeader(std::string_view text) {
  const std::size_t first_end = text.find('\n');
  std::array<std::size_t, 4> numbers{};
  const char* at = text.data();
  for (std::size_t& number : numbers) at = std::from_chars(at, text.data() + first_end, number).ptr + 1;
  // A longer history than the search keeps would not spell as the tool does, which the
  // tests see.
  history_ = std::min(static_cast<int>(numbers[0]) - 1, kLongestHistory);
  missing_cost_ = static_cast<int>(numbers[1]);
  unit_.reserve(numbers[2]);
  cost_.reserve(numbers[2]);
  back_off_.reserve(numbers[3]);
  first_child_.reserve(numbers[3] + 1);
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
  while (at < text.size()) {
    first_child_.push_back(static_cast<std::uint32_t>(unit_.size()));
    back_off_.push_back(static_cast<std::uint8_t>(Digit(text[at++])));
    for (int unit = 0; text[at] != '\n';) {
      int step = Digit(text[at++]);
      if (step >= kOneDigitValues) step = (step - kOneDigitValues) * kDigits + Digit(text[at++]);
      unit += step;
      unit_.push_back(static_cast<Unit>(unit));
      cost_.push_back(static_cast<std::uint8_t>(Digit(text[at++])));
    }
    ++at;
  }
  first_child_.push_back(static_cast<std::uint32_t>(unit_.size()));
}

std::pair<std::vector<Unit>::const_iterator, std::vector<Unit>::const_iterator>
JointModel::Children(std::uint32_t node) const {
  if (node >= back_off_.size()) return {unit_.end(), unit_.end()};
  return {unit_.begin() + first_child_[node], unit_.begin() + first_child_[node + 1]};
}

int JointModel::BackOff(std::uint32_t node) const {
  return node < back_off_.size() ? back_off_[node] : 0;
}

std::uint32_t JointModel::Child(std::uint32_t node, Unit unit) const {
  const auto [begin, end] = Children(node);
  const auto found = std::lower_bound(begin, end, unit);
  return found != end && *found == unit ? static_cast<std::uint32_t>(found - unit_.begin()) : 0;
}

JointModel::Suffixes JointModel::SuffixesOf(const History& history) const {
  Suffixes suffixes{};
  for (int skip = 0; skip < history_; ++skip) {
    std::uint32_t node = 0;
    for (int i = skip; i < history_ && (node = Child(node, history[static_cast<std::size_t>(i)])) != 0;)
      ++i;
    suffixes[static_cast<std::size_t>(skip)] = node;
  }
  return suffixes;
}

// The cost of a unit after the history: from the longest history the model holds it
// after, plus the back-off costs of the longer ones.
int JointModel::Cost(const Suffixes& suffixes, Unit unit) const {
  int cost = 0;
  for (int skip = 0; skip <= history_; ++skip) {
    const std::uint32_t node = suffixes[static_cast<std::size_t>(skip)];
    if (node == 0 && skip < history_) continue;
    if (const std::uint32_t child = Child(node, unit)) return cost + cost_[child];
    cost += BackOff(node);
  }
  return cost + missing_cost_;
}

// As Cost for each unit, from the empty history up: each history's children among the
// units are walked beside the units once.
void JointModel::UnitCosts(const Suffixes& suffixes, const std::vector<Unit>& units,
                           std::vector<int>& costs) const {
  costs.assign(units.size(), missing_cost_);
  for (int skip = history_; skip >= 0; --skip) {
    const std::uint32_t node = suffixes[static_cast<std::size_t>(skip)];
    if (node == 0 && skip < history_) continue;
    const auto [begin, end] = Children(node);
    auto child = std::lower_bound(begin, end, units.front());
    for (std::size_t i = 0; i < units.size(); ++i) {
      while (child != end && *child < units[i]) ++child;
      if (child != end && *child == units[i]) {
        costs[i] = cost_[static_cast<std::size_t>(child - unit_.begin())];
      } else {
        costs[i] += BackOff(node);
      }
    }
  }
}

bool JointModel::Better(const std::vector<Hypothesis>& beam, const Candidate& a,
                        const Candidate& b) const {
  if (a.cost != b.cost) return a.cost < b.cost;
  const std::string& a_codes = beam[a.parent].codes;
  const std::string& b_codes = beam[b.parent].codes;
  const std::string& a_more = codes_[a.unit];
  const std::string& b_more = codes_[b.unit];
  const std::size_t a_size = a_codes.size() + a_more.size();
  const std::size_t b_size = b_codes.size() + b_more.size();
  for (std::size_t i = 0; i < std::min(a_size, b_size); ++i) {
    const char a_code = i < a_codes.size() ? a_codes[i] : a_more[i - a_codes.size()];
    const char b_code = i < b_codes.size() ? b_codes[i] : b_more[i - b_codes.size()];
    if (a_code != b_code) return static_cast<unsigned char>(a_code) < static_cast<unsigned char>(b_code);
  }
  if (a_size != b_size) return a_size < b_size;
  return a.history < b.history;
}

// Drops the candidates that cost more than the cheapest kBeam of different histories,
// which can never be among the beam.
void JointModel::DropCostlierThanBeam(std::vector<Candidate>& candidates) {
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
  std::vector<const History*> histories;
  for (const Candidate& candidate : candidates) {
    if (std::none_of(histories.begin(), histories.end(),
                     [&](const History* seen) { return *seen == candidate.history; }))
      histories.push_back(&candidate.history);
    if (histories.size() == kBeam) {
      const int most = candidate.cost;
      candidates.erase(std::upper_bound(candidates.begin(), candidates.end(), most,
                                        [](int cost, const Candidate& c) { return cost < c.cost; }),
                       candidates.end());
      return;
    }
  }
}

std::vector<JointModel::Hypothesis> JointModel::Step(const std::vector<Hypothesis>& beam,
                                                     char letter) const {
  const std::vector<Unit>& units = units_[static_cast<unsigned char>(letter)];
  std::vector<Candidate> candidates;
  candidates.reserve(beam.size() * units.size());
  std::vector<int> costs;
  for (std::uint32_t parent = 0; parent < beam.size(); ++parent) {
    const Hypothesis& from = beam[parent];
    UnitCosts(SuffixesOf(from.history), units, costs);
    for (std::size_t i = 0; i < units.size(); ++i) {
      Candidate next{from.cost + costs[i], parent, units[i], {}};
      std::copy_n(from.history.begin() + 1, history_ - 1, next.history.begin());
      next.history[static_cast<std::size_t>(history_ - 1)] = units[i];
      candidates.push_back(next);
    }
  }
  DropCostlierThanBeam(candidates);
  // Of each history only the best goes on, and of those the best kBeam.
  const auto better = [&](const Candidate& a, const Candidate& b) { return Better(beam, a, b); };
  std::sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
    return a.history != b.history ? a.history < b.history : better(a, b);
  });
  candidates.erase(std::unique(candidates.begin(), candidates.end(),
                               [](const Candidate& a, const Candidate& b) {
                                 return a.history == b.history;
                               }),
                   candidates.end());
  const std::size_t kept = std::min(kBeam, candidates.size());
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept),
                    candidates.end(), better);
  std::vector<Hypothesis> next;
  next.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) {
    const Candidate& c = candidates[i];
    next.push_back({c.cost, beam[c.parent].codes + codes_[c.unit], c.history});
  }
  return next;
}

std::string JointModel::Spell(std::string_view letters) const {
  std::vector<Hypothesis> beam{{0, "", {}}};
  beam.front().history.fill(kWordStart);
  for (char letter : letters) {
    if (units_[static_cast<unsigned char>(letter)].empty()) continue;
    beam = Step(beam, letter);
  }
  for (Hypothesis& hypothesis : beam) hypothesis.cost += Cost(SuffixesOf(hypothesis.history), kWordEnd);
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
