#pragma once
// The program's console: how texts and numbers are placed on the 80x30 screen, prompted
// input with its line editing and item rules, pauses, drawing, and the fatal stop.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/captions.h"
#include "runtime/number.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"

namespace votri {

inline constexpr int kZoneWidth = 14;
inline constexpr int kLineLimit = 255;

// The number as text with its sign position: " 5", "-12", " 2.333333", " .25", " 1E-08".
std::string NumberText(Number n);

class Console {
 public:
  // Without captions, what is said is shown nowhere but the screen the program prints.
  Console(Screen& screen, Keyboard& keyboard, Captions* captions = nullptr);

  // Where the speech tells what it says.
  Captions& captions() { return captions_; }

  void PrintLine(std::string_view text);
  void PrintText(std::string_view text);
  void PrintZoned(std::string_view text);
  void PrintNumberLine(Number n);
  void PrintNumber(Number n);
  void PrintNumberZoned(Number n);
  // Moves to a new row unless the cursor already stands at column 0.
  void BeginNewLine();

  // Shows the prompt and "? ", reads one line and returns its one item.
  std::string AskLine(std::string_view prompt);
  // The same, with the prompt shown exactly as passed.
  std::string AskLinePlain(std::string_view prompt);

  std::string PollKey();
  // Waits for the next key and returns it (the waits that loop on PollKey).
  std::string WaitKey();
  void PressAnyKey();
  // A pause of whole seconds that a key press ends early; the key stays unread, but a
  // Ctrl+C breaks.
  void PauseSeconds(int seconds);
  // For the waits of a sound: a Ctrl+C that has come breaks now, as while a line is typed.
  void BreakIfAsked();

  void ClearScreen();
  void SetGraphicsScreen();
  void DrawLine(int x1, int y1, int x2, int y2, int colour);
  void DrawCircle(int x, int y, int radius, int colour);
  void DrawTurtle(std::string_view commands);

  // Shows the message (and where the stop happened), waits for one key and ends the
  // program with the given exit status. Never returns.
  [[noreturn]] void FatalStop(std::string_view message, std::string_view where,
                              int status);


 private:
  std::string AskLineWith(std::string_view prompt, bool question);
  std::string ReadLine();
  void PlaceItem(std::string_view text);
  void AdvanceZone();
  [[noreturn]] void Break();
  [[noreturn]] void CloseAndExit(int status);

  std::string TakenKey(std::string key);

  Screen& screen_;
  Keyboard& keyboard_;
  NoCaptions noCaptions_;
  Captions& captions_;
  int turtleX_ = 0;
  int turtleY_ = 0;
  int turtleColour_ = 15;
};

}  // namespace votri
