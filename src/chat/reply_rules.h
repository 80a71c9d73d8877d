#pragma once
// The built-in reply rules of the chat: an ordered table, every row tried for every
// statement, so one statement may fire several rows.
#include <array>
#include <cstddef>
#include <string_view>

namespace votri {

enum class RuleAction { kSpeak, kHelp, kHalt, kEnd };

struct ReplyRule {
  std::string_view statement;  // matched exactly against the upper-cased statement
  RuleAction action;
  std::string_view reply;      // spoken for Speak rows; empty otherwise
};

inline constexpr std::size_t kReplyRuleCount = 83;

extern const std::array<ReplyRule, kReplyRuleCount> ReplyRules;

}  // namespace votri
