/*
 * Cuts text into lines from the front, measuring in bytes, and drops the blanks at each cut.
 */
#include "host/screen/text_wrap.h"

#include <algorithm>

namespace votri {
namespace {

bool Continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> lines;
  const auto size = static_cast<std::size_t>(std::max(width, 1));
  while (text.size() > size) {
    // The search includes the byte just past the width, so "hello world" at width 5 keeps "hello"
    // whole.
    std::size_t cut = text.rfind(' ', size);
    if (cut == std::string_view::npos || cut == 0) {
      cut = size;
      while (cut > 1 && Continues(static_cast<unsigned char>(text[cut]))) --cut;
    } else {
      ++cut;  // the blank ends its line
    }
    std::string_view line = text.substr(0, cut);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.emplace_back(line);
    text.remove_prefix(cut);
  }
  // Empty text still yields one empty line, but a blank used up by the last cut adds none.
  if (!text.empty() || lines.empty()) lines.emplace_back(text);
  return lines;
}

}  // namespace votri
