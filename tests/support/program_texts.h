#pragma once
// Texts the program shows in many places, as the tests expect them.

namespace votri::testing {

// The prompt of a key pause.
inline constexpr const char* kPausePrompt = "Press (almost) any key to continue...";

}  // namespace votri::testing
