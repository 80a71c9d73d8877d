#pragma once
// The whole program over its host: start-up, the command menu and the chat loop, with
// the error trap deciding where an error leads.
#include <cstdint>
#include <string>

#include "app/command_menu.h"
#include "app/error_handler.h"
#include "runtime/error_trap.h"
#include "chat/chat_loop.h"
#include "speech/speech.h"
#include "table/response_table.h"
#include "table/table_file.h"

namespace votri {

class Console;
class Dos;
class WavePlayer;

class Program {
 public:
  // soundBase is the card's base port as the card found it (or its error state), which
  // the start-up shows.
  Program(Console& console, Dos& dos, WavePlayer& player, std::int16_t soundBase);

  // Runs until the program ends: always by a ProgramExit or the end of input.
  [[noreturn]] void Run();


 private:
  void StartUp();
  void DrawBanner();

  Console& console_;
  Dos& dos_;
  std::int16_t soundBase_;
  Speech speech_;
  ResponseTable table_;
  TableFile files_;
  ProgramErrorHandler handler_;
  ErrorTrap trap_;
  CommandMenu menu_;
  ChatLoop chat_;
};

// The hexadecimal text of the port as an unsigned 16-bit number: "220", "FFFF", "0".
std::string PortText(std::int16_t port);

}  // namespace votri
