#pragma once
// The first half of a chat turn: the statement is split into words, echoed in three
// forms, refused while it carries ? , . or !, and its blanks and words are counted.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace votri {

class Console;

inline constexpr std::size_t kStatementSlots = 10;

// The statement's words as first typed; an empty slot ends the echo. Words beyond the
// tenth are not kept.
using StatementWords = std::array<std::string, kStatementSlots>;

// Cuts the text at every blank: n blanks give n + 1 words, adjacent blanks an empty word.
StatementWords SplitStatement(std::string_view source);

// The slots the echo shows: slot 1 always, then up to the first empty slot.
std::span<const std::string> EchoedWords(const StatementWords& words);

// Shows the statement, its words one per line, joined, and joined with blanks after each.
void EchoWords(Console& console, std::string_view source, const StatementWords& words);

// Asks for a new line while a refused mark stands at a position of the scan; the scan runs
// over the positions of the statement as it was when the scan began and is not restarted.
void RefusePunctuation(Console& console, std::string& statement);

// Prints the blank and word counts of the statement.
void CountBlanks(Console& console, std::string_view statement);

}  // namespace votri
