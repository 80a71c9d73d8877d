// votri: the host's options, drive C, the console, the emulated PC, then the program.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/console.h"
#include "app/program.h"
#include "runtime/program_exit.h"
#include "host/dos/drive.h"
#include "host/dos/drive_location.h"
#include "host/options.h"
#include "host/pc/make_pc.h"
#include "host/screen/console_choice.h"
#include "host/screen/fd_io.h"
#include "host/say_options.h"
#include "host_closing.h"
#include "say_command.h"
#include "sound/sound_card.h"

namespace votri {
namespace {

// Auto shows captions where the console has them beside the screen (not in the stream).
bool CaptionsWanted(CaptionMode mode, const ConsoleBackend& console) {
  switch (mode) {
    case CaptionMode::kOn: return true;
    case CaptionMode::kOff: return false;
    case CaptionMode::kAuto: return console.CaptionsByDefault();
  }
  return false;
}

// Drive C: at root, with the system calls of this build.
Drive OpenDriveC(const std::filesystem::path& root) {
  return Drive(root, DriveSeams{.calls = DriveSystemCalls(root)});
}

// Everything the program runs on, built in the order each part needs the others: a console
// that cannot be opened ends the program before the audio device is looked for. Close
// closes the files and completes the capture before the terminal is given back; when set-up
// or the run fails, the members' destructors do the same in reverse order.
class Host {
 public:
  Host(const HostOptions& options, const std::filesystem::path& voiceBank)
      : drive_(OpenDriveC(LocateDriveC(options.driveC, LinuxEnvironment, voiceBank))),
        backend_(MakeConsoleBackend(options.console, wait_)),
        pc_(MakePc({options.audio, options.audioOut.value_or("").string(),
                    drive_.Environment("BLASTER"),
                    [this](SoundOutput::Clock::time_point limit) { wait_.Wait(limit); },
                    [this](const std::string& text) { backend_->Notify(text); }})) {
    backend_->Attach(screen_);
    backend_->SetSoundStop([this] { pc_->StopSound(); });
    wait_.SetPresenter([this] { screen_.Present(); });
    if (CaptionsWanted(options.captions, *backend_)) {
      captions_.emplace(*backend_, SoundProgress{[this] { return pc_->SoundPlayed(); },
                                                 [this] { return pc_->SoundHeard(); }});
    }
    if (pc_->audioReadyFd() >= 0) {
      wait_.Watch(pc_->audioReadyFd(), [this](bool) {
        pc_->ServeAudio();
        if (captions_) captions_->CatchUp();
      });
    }
  }

  int Run() {
    Console console(screen_, *backend_, captions_ ? &*captions_ : nullptr);
    SoundCard card(console, drive_, *pc_);
    Program program(console, drive_, card, card.soundBase());
    try {
      program.Run();
    } catch (const ProgramFault&) {
      throw;  // said once the terminal is given back
    } catch (const Interruption& end) {
      return end.exitStatus();
    }
  }

  int Close(int status) { return CloseHostParts(drive_, *pc_, *backend_, status); }

  const std::filesystem::path& driveRoot() const { return drive_.root(); }

 private:
  // First, so that the audio device and the consoles keep its handlers, and a closed
  // stderr cannot kill the set-up with SIGPIPE.
  SignalWatch signals_;
  PollWait wait_{signals_};
  Drive drive_;
  Screen screen_;
  // Before the PC, whose notices it shows, and after it is gone.
  std::unique_ptr<ConsoleBackend> backend_;
  std::unique_ptr<Pc> pc_;
  std::optional<CaptionTrack> captions_;
};

// Runs the program; after a start-up stopped by a drive without its COMPILER folder, one
// line on stderr says how to fill it.
int RunHost(const HostOptions& options) {
  const std::filesystem::path voiceBank = FindVoiceBank(ExecutableFolder());
  Host host(options, voiceBank);
  const int status = host.Close(host.Run());
  if (auto hint = MissingCompilerHint(host.driveRoot(), voiceBank))
    std::fprintf(stderr, "%s\n", hint->c_str());
  return status;
}

// Runs the program or a command; a set-up that fails gives one line on stderr.
int RunGuarded(const std::function<int()>& run) {
  try {
    return run();
  } catch (const BadDriveOption& e) {
    std::fprintf(stderr, "votri: %s\n", e.what());
    return kExitUsage;
  } catch (const BadCaptureFile& e) {
    std::fprintf(stderr, "votri: %s\n", e.what());
    return kExitUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "votri: %s\n", e.what());
    return kExitFatal;
  }
}

int Main(int argc, char** argv) {
  fdio::OpenMissingStandardStreams();
  std::vector<std::string> args(argv, argv + argc);
  if (args.size() > 1 && args[1] == kSayCommand) {
    args.erase(args.begin() + 1);
    return RunGuarded([&args] { return RunSayCommand(args); });
  }
  const OptionsResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n%s", parsed.error.c_str(), TryHelpLine().c_str());
    return kExitUsage;
  }
  switch (parsed.request) {
    case Request::kHelp: std::fputs(HelpText().c_str(), stdout); return kExitNormal;
    case Request::kVersion: std::fputs(VersionText().c_str(), stdout); return kExitNormal;
    case Request::kRun: break;
  }
  return RunGuarded([&parsed] { return RunHost(parsed.options); });
}

}  // namespace
}  // namespace votri

// The status goes to exit rather than back from main: in the WebAssembly build the program
// was resumed from its last suspension, and main returns to no one.
int main(int argc, char** argv) { std::exit(votri::Main(argc, argv)); }
