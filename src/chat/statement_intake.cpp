/*
 * Prepares a typed line for the chat: it is cut at blanks into a fixed set of slots, echoed in
 * several forms, asked for again where a refused mark stands, and counted. The split and the echo
 * take the line as typed, while RefusePunctuation changes the caller's string in place, so a count
 * made afterwards sees the last answer.
 */
#include "chat/statement_intake.h"

#include <algorithm>

#include "runtime/console.h"

namespace votri {
namespace {

struct Refusal {
  char mark;
  std::string_view prompt;
  bool clearsAfter;
};

// Tested in this order at each position; the screen is not cleared after the last one.
constexpr std::array<Refusal, 4> kRefusals = {{
    {'?', "try agian no question marks this time", true},
    {',', "try agian no commas this time", true},
    {'.', "try agian no periods this time", true},
    {'!', "try agian no exclamation marks this time", false},
}};

void PrintWordsJoined(Console& console, std::span<const std::string> words,
                      std::string_view after) {
  for (const std::string& word : words) {
    console.PrintText(word);
    if (!after.empty()) console.PrintText(after);
  }
}

}  // namespace

StatementWords SplitStatement(std::string_view source) {
  StatementWords words;
  std::size_t wordStart = 0;
  for (std::string& slot : words) {
    const std::size_t blank = source.find(' ', wordStart);
    // A blank at the very end leaves wordStart equal to the length; find then gives npos and
    // substr an empty last word.
    if (blank == std::string_view::npos) {
      slot = source.substr(wordStart);
      break;
    }
    slot = source.substr(wordStart, blank - wordStart);
    wordStart = blank + 1;
  }
  return words;
}

// The first slot counts even when empty: " HI" echoes an empty line and then HI, while "HI  BOB"
// stops after HI. The span points into words, which must outlive it.
std::span<const std::string> EchoedWords(const StatementWords& words) {
  std::size_t count = 1;
  while (count < words.size() && !words[count].empty()) ++count;
  return {words.data(), count};
}

void EchoWords(Console& console, std::string_view source, const StatementWords& words) {
  const std::span<const std::string> echoed = EchoedWords(words);
  console.PrintLine(source);
  console.PrintLine("");
  console.PrintLine("becomes :-");
  console.PrintLine("");
  for (const std::string& word : echoed) console.PrintLine(word);
  console.PrintLine("");
  console.PrintLine("As the spaces were stripped out when the text was put into the array");
  console.PrintLine("putting it back together again results in :-");
  console.PrintLine("");
  PrintWordsJoined(console, echoed, "");
  console.PrintLine("");
  console.PrintLine("");
  console.PrintLine("So the spaces have to be added :-");
  console.PrintLine("");
  PrintWordsJoined(console, echoed, " ");
}

void RefusePunctuation(Console& console, std::string& statement) {
  const std::size_t length = statement.size();
  for (std::size_t i = 0; i < length; ++i) {
    // Marks are compared with the current answer: "A?" replaced by "B," asks twice at position 1,
    // as the comma is tested after the question mark.
    for (const Refusal& refusal : kRefusals) {
      // A replacement line may be shorter: its missing positions match nothing.
      if (i >= statement.size() || statement[i] != refusal.mark) continue;
      statement = console.AskLine(refusal.prompt);
      if (refusal.clearsAfter) console.ClearScreen();
    }
  }
  console.ClearScreen();
}

void CountBlanks(Console& console, std::string_view statement) {
  const int blanks = static_cast<int>(std::count(statement.begin(), statement.end(), ' '));
  // NumberText puts a space before the number, so 2 blanks print as "were 2 spaces".
  console.PrintLine("Their were" + NumberText(blanks) + " spaces");
  console.PrintLine("and" + NumberText(blanks + 1) + " words in the sentance");
}

}  // namespace votri
