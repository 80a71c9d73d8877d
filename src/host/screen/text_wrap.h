#pragma once
// Text wrapped to a width, for the notices and captions the consoles show beside the grid.
#include <string>
#include <string_view>
#include <vector>

namespace votri {

// The text in lines of at most width characters, broken after blanks where a line has one
// and inside a word only where it has none. Nothing of the text is lost; UTF-8 sequences
// are kept whole.
std::vector<std::string> WrapText(std::string_view text, int width);

}  // namespace votri
