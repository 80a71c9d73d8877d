/*
 * Turns screen events into text that tests can compare: the recorder, attached as the fixture is
 * built, ignores what is placed during an edit and takes the finished line once the edit ends.
 */
#include "support/console_fixture.h"

#include <sstream>

namespace votri::testing {

void TextRecorder::OnPut(std::uint8_t ch) {
  if (editing_) return;
  text.push_back(static_cast<char>(ch));
  ++column_;
}

void TextRecorder::OnNewRow() {
  if (editing_) return;
  text.push_back('\n');
  column_ = 0;
}

void TextRecorder::OnClear() {
  // A part-filled row is ended first, so the form feed stands on a line of its own.
  if (column_ > 0) text.push_back('\n');
  text += "\f\n";
  column_ = 0;
  ++clears;
}

void TextRecorder::OnEditEnd(std::string_view line) {
  editing_ = false;
  for (char c : line) {
    // The break comes before the character that does not fit; a line that just fills the row adds
    // none.
    if (column_ == kColumns) {
      text.push_back('\n');
      column_ = 0;
    }
    text.push_back(c);
    ++column_;
  }
}

ConsoleFixture::ConsoleFixture() { screen.AddObserver(&recorder); }

std::vector<std::string> ConsoleFixture::Rows(int last) const {
  std::vector<std::string> rows;
  for (int r = 0; r <= last; ++r) rows.push_back(screen.RowText(r));
  return rows;
}

std::vector<std::string> ConsoleFixture::LinesSinceClear() const {
  std::string tail = recorder.text;
  auto pos = tail.rfind("\f\n");
  if (pos != std::string::npos) tail = tail.substr(pos + 2);
  std::vector<std::string> lines;
  std::stringstream in(tail);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace votri::testing
