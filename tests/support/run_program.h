#pragma once
// Runs the real program in its stream console: stdin from a text, stdout and stderr
// captured, a fresh drive C folder of the test's own, and a time limit so that a hang
// fails the test instead of stopping the suite.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

namespace votri::testing {

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, or 128 + signal
};


// The test's environment for a program it starts: extraEnv entries are NAME=VALUE, each
// replacing the variable of that name, or a NAME alone, which removes it; BLASTER and the
// VOTRI_ variables are removed unless given there.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extraEnv);

// The program the tests run: the one VOTRI_TEST_PROGRAM names when it is set (the
// WebAssembly build under Node, through a launcher), else the one just built.
std::filesystem::path ProgramUnderTest();

// Runs the program with the arguments, feeding input on stdin, in ChildEnvironment(extraEnv).
// A fileSizeLimit of 0 or more caps the size of every file the program writes (RLIMIT_FSIZE),
// so that a write past it fails as on a full disk. binary is the program to run,
// ProgramUnderTest() unless given.
RunResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                     const std::vector<std::string>& extraEnv = {}, int timeoutSeconds = 60,
                     long fileSizeLimit = -1,
                     const std::filesystem::path& binary = ProgramUnderTest());

// A signal sent to the program once its output holds the text (a prompt, say); the input
// stays open until then, and ends right after the signal.
struct SignalAfter {
  int signal;
  std::string text;
  // How long after the text appears the signal is sent (while a sound plays, say).
  std::chrono::milliseconds delay{0};
};

// RunProgram with a signal sent part way.
RunResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                     const SignalAfter& signal, const std::vector<std::string>& extraEnv = {},
                     int timeoutSeconds = 60);

// The options that run the program in its stream console, silent, on that drive.
std::vector<std::string> StreamOptions(const std::filesystem::path& drive);

// What start-up shows in the stream console before the first prompt, with BLASTER unset.
inline constexpr const char* kStartUpText =
    "If you are running this program directly from WinZip, you must extract all\n"
    "the files to a directory first. (Duh!)\n"
    "\f\n"
    "\f\n"
    "\f\n"
    "***** Initializing *****\n"
    "*****TESTING SOUND CARD PORT: 220H *****\n";

// The command menu's prompt, after the empty line that comes before it.
inline constexpr const char* kMenuPrompt = "\nName/Help/Dump/Sort/Load/Save/Analyse/Stop? ";


// A drive C holding compiler/Words.dat (and its SPKFILES copy) with the given content and
// the project's sound files, so that the program can start and speak.
void PrepareDrive(const std::filesystem::path& root, const std::string& words);

}  // namespace votri::testing
