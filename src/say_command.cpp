#include "say_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "host/cached_binary_files.h"
#include "host/dos/drive.h"
#include "host/dos/drive_location.h"
#include "host/options.h"
#include "host/pc/make_pc.h"
#include "host/say_options.h"
#include "host/say_output.h"
#include "host/screen/poll_wait.h"
#include "host/screen/stream_console.h"
#include "host_closing.h"
#include "runtime/console.h"
#include "runtime/keyboard.h"
#include "runtime/program_exit.h"
#include "sound/sound_card.h"
#include "speech/speech.h"
#include "speech/text_voice.h"

namespace votri {
namespace {

// Written to a file alone, the card plays as fast as the machine allows.
AudioMode AudioFor(const SayOptions& options) {
  return options.output && !options.play ? AudioMode::kNone : options.audio;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The keyboard of the voice's console: no key is ever waited for (the input holds the
// text), and a Ctrl+C during a sound ends the command at once, quietly, as Ctrl+C ends it
// between lines.
class NoKeys : public Keyboard {
 public:
  explicit NoKeys(Keyboard& breaks) : breaks_(breaks) {}
  std::string WaitKey() override { throw InputEnded{}; }
  std::string PollKey() override { return ""; }
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds) override {
    throw InputEnded{};
  }
  bool BreakRequested() override {
    if (breaks_.BreakRequested()) throw ProgramExit{kExitBreak};
    return false;
  }

 private:
  Keyboard& breaks_;
};

// Takes each line of the input as it arrives, ended, and an unfinished last line (perhaps
// empty) at the end of input.
void TakeLines(Keyboard& input, const std::function<void(const std::string&, bool ended)>& take) {
  std::string line;
  try {
    for (;;) {
      const std::string key = input.WaitKey();
      if (key.size() == 1 && key[0] == kCtrlC) throw ProgramExit{kExitBreak};
      if (key.size() == 1 && key[0] == kEnter) {
        take(line, true);
        line.clear();
      } else {
        line += key;
      }
    }
  } catch (const InputEnded&) {
    take(line, false);
  }
}

// Says a line of text; a long pause follows one that ended.
void SayLine(TextVoice& voice, const std::string& line, bool ended) {
  voice.Say(line);
  if (ended) voice.EndLine();
}

// The lines of the whole input, the last one unfinished.
std::vector<std::string> ReadLines(Keyboard& input) {
  std::vector<std::string> lines;
  TakeLines(input, [&lines](const std::string& line, bool) { lines.push_back(line); });
  return lines;
}

// The words the lines need from the list.
WordSet WordsOf(const std::vector<std::string>& lines) {
  WordSet words;
  for (const std::string& line : lines) words.merge(TextVoice::WordsToLookUp(line));
  return words;
}

// The program's word list, c:\compiler\Words.dat, as start-up loads it, or only the
// entries of the words given, each found as in the whole list; c:\compiler is the current
// directory from then on, where the sound files are.
WordList LoadWords(Drive& drive, const std::optional<WordSet>& words) {
  drive.ChangeDirectory("c:\\compiler");
  return words ? LoadWordList(drive, "Words.dat", *words) : LoadWordList(drive, "Words.dat");
}

// Written to a file alone, nothing is heard or written before the input has ended, so the
// whole input can be read before a word is looked up.
bool ReadWholeInputFirst(const SayOptions& options) {
  return options.text.empty() && options.output && !options.play;
}

// The words a text given on the command line needs from the list; for the lines of stdin,
// which are not known yet, none so far.
WordSet WordsNeeded(const std::vector<std::string>& text) {
  return text.empty() ? WordSet{} : TextVoice::WordsToLookUp(Joined(text));
}

// The list for the lines of stdin as they come: a line that brings words of its own loads
// the list again for every word so far, from the file as it is then; after a few such
// lines the whole list is loaded once, which costs about as much as a few of them.
class LineWords {
 public:
  static constexpr int kLoadsForLines = 4;

  LineWords(Drive& drive, Speech& speech) : drive_(drive), speech_(speech) {}

  void Take(const std::string& line) {
    if (!known_) return;
    WordSet wanted = TextVoice::WordsToLookUp(line);
    if (std::includes(known_->begin(), known_->end(), wanted.begin(), wanted.end())) return;
    if (++loads_ > kLoadsForLines) {
      known_.reset();
    } else {
      known_->merge(wanted);
    }
    speech_.UseWordList(LoadWords(drive_, known_));
  }

 private:
  Drive& drive_;
  Speech& speech_;
  std::optional<WordSet> known_ = WordSet{};  // none once the whole list is loaded
  int loads_ = 0;
};

// The word list loads beside the PC's set-up, on a thread of its own; a build without
// threads (the WebAssembly one) loads it when it is first wanted.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kLoadPolicy = std::launch::deferred;
#else
constexpr std::launch kLoadPolicy = std::launch::async;
#endif

// What the voice runs on: drive C as for the program, a stream console whose screen is
// stderr (the card's messages) and whose keys are stdin (the text's lines), and the
// emulated PC, built and closed in the order of the program's own host.
class SayHost {
 public:
  SayHost(const SayOptions& options, const std::filesystem::path& voiceBank,
          const SayOutput* output)
      : drive_(LocateDriveC(options.driveC, LinuxEnvironment, voiceBank)),
        backend_(STDIN_FILENO, STDERR_FILENO, wait_),
        words_(ReadWholeInputFirst(options)
                   ? std::future<WordList>()
                   : std::async(kLoadPolicy, [this, words = WordsNeeded(options.text)] {
                       return LoadWords(drive_, words);
                     })),
        pc_(MakePc({AudioFor(options), "",
                    drive_.Environment("BLASTER"),
                    [this](SoundOutput::Clock::time_point limit) { wait_.Wait(limit); },
                    [this](const std::string& text) { backend_.Notify(text); },
                    output ? output->capture() : nullptr})) {
    backend_.Attach(screen_);
    backend_.SetSoundStop([this] { pc_->StopSound(); });
    wait_.SetPresenter([this] { screen_.Present(); });
    if (pc_->audioReadyFd() >= 0) {
      wait_.Watch(pc_->audioReadyFd(), [this](bool) { pc_->ServeAudio(); });
    }
  }

  int Run(const std::vector<std::string>& text) {
    NoKeys noKeys(backend_);
    Console console(screen_, noKeys);
    try {
      std::optional<std::vector<std::string>> lines;
      if (!words_.valid()) lines = ReadLines(backend_);
      WordList words = lines ? LoadWords(drive_, WordsOf(*lines)) : words_.get();
      CachedBinaryFiles soundFiles(drive_);
      SoundCard card(console, soundFiles, *pc_);
      Speech speech(console, drive_, card);
      speech.UseWordList(std::move(words));
      TextVoice voice(speech);
      if (lines) {
        for (std::size_t i = 0; i < lines->size(); ++i)
          SayLine(voice, (*lines)[i], i + 1 < lines->size());
      } else if (text.empty()) {
        LineWords lineWords(drive_, speech);
        TakeLines(backend_, [&](const std::string& line, bool ended) {
          lineWords.Take(line);
          SayLine(voice, line, ended);
        });
      } else {
        voice.Say(Joined(text));
      }
    } catch (const Interruption& end) {
      // A run-time error (a drive without its word list, say) is told; a break is not.
      if (const auto* error = dynamic_cast<const std::exception*>(&end))
        std::fprintf(stderr, "votri say: %s\n", error->what());
      return end.exitStatus();
    }
    return kExitNormal;
  }

  int Close(int status) { return CloseHostParts(drive_, *pc_, backend_, status); }

  const std::filesystem::path& driveRoot() const { return drive_.root(); }

 private:
  SignalWatch signals_;
  PollWait wait_{signals_};
  Drive drive_;
  Screen screen_;
  StreamConsole backend_;
  // Loaded on a thread of its own while the PC opens the audio device (for the lines of
  // stdin, with no words yet, so that a list that cannot be read is told at once);
  // meanwhile the PC only asks the drive for BLASTER, which touches none of its files.
  // None when the whole input is read first: its words are then taken once it has been.
  std::future<WordList> words_;
  std::unique_ptr<Pc> pc_;
};

int Say(const SayOptions& options) {
  const std::filesystem::path voiceBank = FindVoiceBank(ExecutableFolder());
  std::optional<SayOutput> output;
  if (options.output) output.emplace(*options.output, options.rate);
  int status = kExitNormal;
  {
    SayHost host(options, voiceBank, output ? &*output : nullptr);
    status = host.Close(host.Run(options.text));
    if (auto hint = MissingCompilerHint(host.driveRoot(), voiceBank))
      std::fprintf(stderr, "%s\n", hint->c_str());
  }
  if (status == kExitNormal && output) output->Commit();
  return status;
}

}  // namespace

int RunSayCommand(const std::vector<std::string>& args) {
  const SayOptionsResult parsed = ParseSayOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\nTry 'votri say --help' for more information.\n",
                 parsed.error.c_str());
    return kExitUsage;
  }
  if (parsed.help) {
    std::fputs(SayHelpText().c_str(), stdout);
    return kExitNormal;
  }
  try {
    return Say(parsed.options);
  } catch (const SayOutputError& error) {
    std::fprintf(stderr, "votri say: %s\n", error.what());
    return kExitFatal;
  }
}

}  // namespace votri
