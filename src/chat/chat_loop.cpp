/*
 * Takes one typed statement through a chat turn: it is echoed as typed, checked for refused
 * punctuation, counted, upper-cased and compared with every reply rule. Each matching rule runs as
 * its own step of the error trap, labelled with its row number. Speaking and help return to the
 * scan, while halting and ending do not come back.
 */
#include "chat/chat_loop.h"

#include "runtime/console.h"
#include "runtime/error_trap.h"
#include "runtime/program_exit.h"
#include "chat/statement_intake.h"
#include "runtime/dos.h"
#include "runtime/text_case.h"
#include "speech/speaker.h"

namespace votri {
namespace {

// Names the rule in a stop message.
std::string RuleWhere(std::size_t rowNumber) {
  return "ChatLoop, reply rule " + std::to_string(rowNumber);
}

}  // namespace

ChatLoop::ChatLoop(Console& console, Speaker& speaker, ErrorTrap& trap, Dos& dos,
                   std::function<void()> showHelp)
    : console_(console), speaker_(speaker), trap_(trap), dos_(dos), showHelp_(std::move(showHelp)) {}

void ChatLoop::Turn() { RunReplyRules(TakeStatement()); }

std::string ChatLoop::TakeStatement() {
  std::string statement = console_.AskLine("your statement ");
  DrawChatScreen();
  // The echo shows the line as first typed, whatever the refusals replace it with.
  const std::string source = statement;
  console_.ClearScreen();
  EchoWords(console_, source, SplitStatement(source));
  console_.ClearScreen();
  // The check may replace the statement, so the count and the reply rules work on the last answer.
  RefusePunctuation(console_, statement);
  CountBlanks(console_, statement);
  return UpperCase(statement);
}

void ChatLoop::DrawChatScreen() {
  console_.SetGraphicsScreen();
  console_.DrawLine(0, 20, 0, 20, 1);
  console_.DrawTurtle("c15 bm100,400 l5e5f5l5");
}

void ChatLoop::RunReplyRules(const std::string& upperStatement) {
  for (std::size_t row = 0; row < ReplyRules.size(); ++row) {
    const ReplyRule& rule = ReplyRules[row];
    // The scan goes on after a match: HELP fires row 19, the help pages, and then row 41, a spoken
    // reply.
    if (upperStatement != rule.statement) continue;
    trap_.Step([&] { Perform(rule, row + 1); }, RuleWhere(row + 1));
  }
}

void ChatLoop::Perform(const ReplyRule& rule, std::size_t rowNumber) {
  switch (rule.action) {
    case RuleAction::kSpeak:
      speaker_.Speak(std::string(rule.reply));
      return;
    case RuleAction::kHelp:
      showHelp_();
      return;
    case RuleAction::kHalt:
      // Halt does not return, so this case cannot run on into kEnd.
      Halt(rowNumber);
    case RuleAction::kEnd:
      End();
  }
}

void ChatLoop::Halt(std::size_t rowNumber) {
  console_.BeginNewLine();
  console_.FatalStop("STOP", RuleWhere(rowNumber), kExitNormal);
}

void ChatLoop::End() {
  dos_.CloseAll();
  throw ProgramExit{kExitNormal};
}

}  // namespace votri
