// The whole program in-process through its stream console: the input is what is typed, the
// drive holds the head of the word list with every word the program says itself, and a
// voice bank of the same names whose sounds are a few samples long (playback has a target
// of its own); the card is the emulated one. Every run ends at the end of its input, or by
// another way the program ends.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/program.h"
#include "chat/reply_rules.h"
#include "fuzz/fuzz_input.h"
#include "host/pc/pc.h"
#include "host/screen/poll_wait.h"
#include "host/screen/signals.h"
#include "host/screen/stream_console.h"
#include "runtime/console.h"
#include "runtime/program_exit.h"
#include "runtime/text_case.h"
#include "sound/sound_card.h"
#include "speech/speech.h"
#include "support/memory_dos.h"
#include "support/ticking_dos.h"

namespace fs = std::filesystem;
namespace fuzz = votri::fuzz;
using votri::kEndOfList;
using votri::kPauseWord;
using votri::ReplyRule;
using votri::ReplyRules;

namespace {

constexpr const char* kBlaster = "A220 I5 D1 T4";
constexpr std::size_t kWordListLines = 150;
constexpr std::size_t kMostInput = 60000;  // less than a pipe holds

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A valid 8-bit mono sound file of a few samples.
std::string ShortSound() {
  auto le = [](std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    return out;
  };
  const std::string samples(8, '\x80');
  return "RIFF" + le(36 + samples.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(11025, 4) + le(11025, 4) + le(1, 2) + le(8, 2) + "data" + le(samples.size(), 4) +
         samples;
}

// The words of a phrase as it is spoken: upper-cased.
void AddWords(std::string_view phrase, std::set<std::string>& words) {
  std::istringstream in{votri::UpperCase(phrase)};
  for (std::string word; in >> word;) words.insert(word);
}

// Every word the program says of its own: the phrases it speaks in src/, the replies of the
// chat's rules, and the pause between words.
std::set<std::string> ProgramWords() {
  std::set<std::string> words{std::string(kPauseWord)};
  const std::regex spoken(R"re(Speak\("([^"]*)"\))re");
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(VOTRI_SOURCE_DIR) / "src")) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string source = FileBytes(entry.path());
    for (std::sregex_iterator it(source.begin(), source.end(), spoken), end; it != end; ++it) {
      AddWords((*it)[1].str(), words);
    }
  }
  for (const ReplyRule& rule : ReplyRules) {
    AddWords(rule.reply, words);
  }
  return words;
}

// The first lines of the word list, then every later line that holds one of the program's
// words, then the end of the list.
std::string DriveWordList(const std::string& whole) {
  std::set<std::string> wanted = ProgramWords();
  std::string words;
  std::istringstream in(whole);
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line);) {
    const std::string word = line.substr(0, line.find(','));
    if (word == kEndOfList) break;
    if (lines++ < kWordListLines || wanted.contains(word)) words += line + "\n";
    wanted.erase(word);
  }
  fuzz::Require(wanted.empty(), "every word the program says is in the word list");
  return words + std::string(kEndOfList) + "," + std::string(kEndOfList) + "\r\n";
}

// The drive's files, made once: the word list, the voice bank, and a table file cut short
// after a statement, whose LOAD ends in the error handler.
std::map<std::string, std::string> DriveFiles() {
  const fs::path data = fs::path(VOTRI_SOURCE_DIR) / "data" / "compiler";
  std::map<std::string, std::string> files;
  const std::string words = DriveWordList(FileBytes(data / "Words.dat"));
  files["C:\\COMPILER\\WORDS.DAT"] = words;
  files["C:\\COMPILER\\CUT.DAT"] = "HELLO,HI\r\nGOOD\r\n";
  files["C:\\COMPILER\\SPKFILES\\WORDS.DAT"] = words;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().extension() == ".wav") {
      files["C:\\COMPILER\\" + entry.path().filename().string()] = ShortSound();
    }
  }
  return files;
}

using votri::testing::TickingDos;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace votri;
  static SignalWatch signals;
  static const std::map<std::string, std::string> files = DriveFiles();
  static const int discard = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Made once: the machine's memory is large, and the card is idle after every sound file.
  static Pc pc(CardSettingFromBlaster(kBlaster), std::make_unique<SilentOutput>(), nullptr);
  if (size > kMostInput) return 0;

  TickingDos dos;
  dos.AddFolder("C:\\COMPILER");
  dos.AddFolder("C:\\COMPILER\\SPKFILES");
  for (const auto& [path, bytes] : files) dos.SetFile(path, bytes);
  dos.environment["BLASTER"] = kBlaster;

  int input[2];
  fuzz::Require(pipe2(input, O_CLOEXEC) == 0, "a pipe for the input");
  fuzz::Require(write(input[1], data, size) == static_cast<ssize_t>(size), "the input written");
  close(input[1]);
  {
    Screen screen;
    PollWait wait(signals);
    StreamConsole stream(input[0], discard, wait);
    stream.Attach(screen);
    wait.SetPresenter([&screen] { screen.Present(); });
    Console console(screen, stream);
    SoundCard card(console, dos, pc);
    Program program(console, dos, card, card.soundBase());
    try {
      program.Run();
    } catch (const Interruption&) {
      // every way the program ends, as main takes them
    }
  }
  close(input[0]);
  return 0;
}
