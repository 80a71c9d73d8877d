#include "app/program.h"

#include <cstdio>

#include "app/help.h"
#include "runtime/console.h"
#include "runtime/program_exit.h"
#include "runtime/dos.h"

namespace votri {

Program::Program(Console& console, Dos& dos, WavePlayer& player, std::int16_t soundBase)
    : console_(console),
      dos_(dos),
      soundBase_(soundBase),
      speech_(console, dos, player),
      files_(table_, console, speech_, dos, trap_),
      handler_(console, dos, speech_, files_.fileName()),
      trap_(console, handler_),
      menu_(console, speech_, table_, files_, trap_),
      chat_(console, speech_, trap_, dos, [&console, this] { ShowHelp(console, speech_); }) {}

std::string PortText(std::int16_t port) {
  char text[8];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(static_cast<std::uint16_t>(port)));
  return text;
}

void Program::DrawBanner() {
  console_.DrawLine(0, 20, 640, 20, 1);
  console_.DrawCircle(320, 240, 20, 2);
  console_.DrawTurtle("c15 bm100,400 l5e5f5l5");
}

void Program::StartUp() {
  console_.PrintLine("If you are running this program directly from WinZip, you must extract all");
  console_.PrintLine("the files to a directory first. (Duh!)");
  console_.ClearScreen();
  trap_.Step([this] { dos_.ChangeDirectory("c:\\compiler"); });
  console_.SetGraphicsScreen();
  console_.ClearScreen();
  DrawBanner();
  trap_.Step([this] { speech_.LoadWordList("Words.dat"); });
  console_.PrintLine("***** Initializing *****");
  console_.PrintText("*****TESTING SOUND CARD PORT: ");
  console_.PrintText(PortText(soundBase_));
  console_.PrintLine("H *****");
}

// The menu runs until STOP; from then on each chat turn is followed by the next at once
// while the command is still STOP. A turn that the error trap started after an abandoned
// command is followed by the menu prompt again.
void Program::Run() {
  StartUp();
  bool chatting = false;
  for (;;) {
    try {
      if (!chatting) menu_.Run();
      chat_.Turn();
      chatting = menu_.stopped();
    } catch (const AbandonToChat&) {
      chatting = true;
    }
  }
}

}  // namespace votri
