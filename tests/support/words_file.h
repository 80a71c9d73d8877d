#pragma once
// Word lists for tests: every word given, spelt with no sound codes, so that the program
// speaks them silently and never stops to teach one.
#include <initializer_list>
#include <string>
#include <string_view>

namespace votri::testing {

// "\"WORD\",\r\n" for every blank-separated word of every phrase, and [LONGPAUSE].
std::string SilentWords(std::initializer_list<std::string_view> phrases);

}  // namespace votri::testing
