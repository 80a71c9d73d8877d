#pragma once
// A shell command line run the way the program is run in the tests (output captured, a
// time limit against hangs), and the program's version.
#include <string>

#include "support/run_program.h"

namespace votri::testing {

inline RunResult Shell(const std::string& command, int timeoutSeconds = 60) {
  return RunProgram({"-c", command}, "", {}, timeoutSeconds, -1, "/bin/sh");
}

// The version that votri --version names after "votri ".
inline std::string ProgramVersion() {
  const std::string text = RunProgram({"--version"}, "").out;
  return text.substr(6, text.find('\n') - 6);
}

// The text as one word for the shell.
inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace votri::testing
