// Lines, circle outlines and the turtle commands, drawn into the frame buffer.
#include <cctype>
#include <cstdlib>

#include "runtime/console.h"

namespace votri {

void Console::DrawLine(int x1, int y1, int x2, int y2, int colour) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    screen_.SetPixel(x, y, static_cast<std::uint8_t>(colour));
    if (x == x2 && y == y2) break;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += sx;
    }
    if (twice <= dx) {
      error += dx;
      y += sy;
    }
  }
  turtleX_ = x2;
  turtleY_ = y2;
}

void Console::DrawCircle(int cx, int cy, int radius, int colour) {
  const auto c = static_cast<std::uint8_t>(colour);
  int x = radius;
  int y = 0;
  int error = 1 - radius;
  while (x >= y) {
    for (auto [px, py] : {std::pair{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x},
                          {y, -x}, {x, -y}})
      screen_.SetPixel(cx + px, cy + py, c);
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
  }
  turtleX_ = cx;
  turtleY_ = cy;
}

namespace {

// Reads the decimal number at pos (an optional sign, then digits); 0 when there is none.
int ReadNumber(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  int value = 0;
  while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
    value = value * 10 + (text[pos++] - '0');
  return negative ? -value : value;
}

}  // namespace

// Commands: C n colour, B no drawing for the next move, M x,y absolute move, L n left,
// E n up and right, F n down and right. Blanks separate commands; case does not matter.
void Console::DrawTurtle(std::string_view commands) {
  bool penUp = false;
  std::size_t pos = 0;
  auto moveTo = [&](int x, int y) {
    if (penUp) {
      turtleX_ = x;
      turtleY_ = y;
    } else {
      DrawLine(turtleX_, turtleY_, x, y, turtleColour_);
    }
    penUp = false;
  };
  while (pos < commands.size()) {
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(commands[pos++])));
    switch (command) {
      case 'C': turtleColour_ = ReadNumber(commands, pos); break;
      case 'B': penUp = true; break;
      case 'M': {
        const int x = ReadNumber(commands, pos);
        if (pos < commands.size() && commands[pos] == ',') ++pos;
        moveTo(x, ReadNumber(commands, pos));
        break;
      }
      case 'L': { const int n = ReadNumber(commands, pos); moveTo(turtleX_ - n, turtleY_); break; }
      case 'E': { const int n = ReadNumber(commands, pos); moveTo(turtleX_ + n, turtleY_ - n); break; }
      case 'F': { const int n = ReadNumber(commands, pos); moveTo(turtleX_ + n, turtleY_ + n); break; }
      default: break;  // blanks between commands, and letters this program never uses
    }
  }
}

}  // namespace votri
