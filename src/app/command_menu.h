#pragma once
// The command menu: the prompt at which the user teaches and recalls statements and runs
// the table commands, until the command is STOP.
#include <optional>
#include <string>

#include "app/trapped_speaker.h"

namespace votri {

class Console;
class ResponseTable;
class TableFile;
struct Slot;

class CommandMenu {
 public:
  CommandMenu(Console& console, Speaker& speaker, ResponseTable& table, TableFile& files,
              ErrorTrap& trap);

  // Shows the prompt and runs commands until the command is STOP.
  void Run();
  bool stopped() const { return command_ == "STOP"; }

 private:
  // Whether a dialogue asks its question again.
  enum class Dialogue { kGoesOn, kEnds };

  void Dispatch();
  void Load();
  void TakeLastInput();
  void StatementDialogue(const std::string& statement);
  void TableFullDialogue(const std::string& statement);
  void KnownStatement(int slot);
  Dialogue AskAboutKnown(Slot& entry);
  void UnknownStatement(const std::string& statement, int slot, std::optional<int> reusable);

  Console& console_;
  // Every phrase the menu and its commands speak is a step of its own.
  TrappedSpeaker speaker_;
  ResponseTable& table_;
  TableFile& files_;
  ErrorTrap& trap_;
  std::string command_;
};

}  // namespace votri
