#pragma once
// The conversation: one turn reads a statement, echoes and checks it, and runs it past
// every reply rule. The caller starts each next turn, so turns never nest.
#include <functional>
#include <string>

#include "chat/reply_rules.h"

namespace votri {

class Console;
class Dos;
class ErrorTrap;
class Speaker;

class ChatLoop {
 public:
  // showHelp shows the help pages, as the HELP rule asks.
  ChatLoop(Console& console, Speaker& speaker, ErrorTrap& trap, Dos& dos,
           std::function<void()> showHelp);

  // One whole turn. Returns after the last rule; OFF and EXIT end the program instead
  // (ProgramExit), and an error the trap abandons leaves by its AbandonToChat.
  void Turn();

 private:
  // Reads, echoes and checks the statement; returns it upper-cased.
  std::string TakeStatement();
  void DrawChatScreen();
  void RunReplyRules(const std::string& upperStatement);
  void Perform(const ReplyRule& rule, std::size_t rowNumber);
  [[noreturn]] void Halt(std::size_t rowNumber);
  [[noreturn]] void End();

  Console& console_;
  Speaker& speaker_;
  ErrorTrap& trap_;
  Dos& dos_;
  std::function<void()> showHelp_;
};

}  // namespace votri
