// votri: the host's options, drive C, the console, the emulated PC, then the program.
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "runtime/console.h"
#include "app/program.h"
#include "runtime/program_exit.h"
#include "host/dos/drive.h"
#include "host/dos/drive_location.h"
#include "host/options.h"
#include "host/pc/pc.h"
#include "host/screen/console_backend.h"
#include "sound/sound_card.h"

namespace votri {
namespace {

AudioMode ToAudioMode(const std::string& name) {
  if (name == "device") return AudioMode::Device;
  if (name == "none") return AudioMode::None;
  return AudioMode::Auto;
}

// Everything the program runs on, built in the order each part needs the others. Close
// closes the files and completes the capture before the terminal is given back; when set-up
// or the run fails, the members' destructors do the same in reverse order.
class Host {
 public:
  explicit Host(const HostOptions& options)
      : drive_(DriveRoot(options)),
        pc_(MakePc({ToAudioMode(options.audio), options.audioOut.value_or(""),
                    drive_.Environment("BLASTER"),
                    [this](SoundOutput::Clock::time_point limit) { wait_.Wait(limit); }})),
        backend_(MakeConsoleBackend(*ParseConsoleKind(options.console), wait_)) {
    backend_->Attach(screen_);
    backend_->SetSoundStop([this] { pc_->StopSound(); });
    wait_.SetPresenter([this] { screen_.Present(); });
    if (pc_->audioReadyFd() >= 0) {
      wait_.Watch(pc_->audioReadyFd(), [this](bool) { pc_->ServeAudio(); });
    }
  }

  int Run() {
    Console console(screen_, *backend_);
    SoundCard card(console, drive_, *pc_);
    Program program(console, drive_, card, [&card] {
      card.SetSoundBase(card.GetBlasterPort());
      return card.soundBase();
    });
    try {
      program.Run();
    } catch (const ProgramExit& exit) {
      return exit.status;
    } catch (const InputEnded&) {
      return kExitNormal;
    }
  }

  // Closes every file, completes the capture and gives the terminal back.
  void Close() {
    drive_.CloseAll();
    pc_->Finish();
    backend_->Restore();
  }

 private:
  static std::filesystem::path DriveRoot(const HostOptions& options) {
    std::optional<std::filesystem::path> option;
    if (options.driveC) option = *options.driveC;
    return LocateDriveC(option, LinuxEnvironment, FindVoiceBank(ExecutableFolder()));
  }

  // First, so that the audio device and the consoles keep its handlers, and a closed
  // stderr cannot kill the set-up with SIGPIPE.
  SignalWatch signals_;
  HostWait wait_{signals_};
  Drive drive_;
  std::unique_ptr<Pc> pc_;
  Screen screen_;
  std::unique_ptr<ConsoleBackend> backend_;
};

int Main(int argc, char** argv) {
  const auto parsed = ParseOptions(std::vector<std::string>(argv, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << parsed.error << "\n" << Usage();
    return 2;
  }
  if (parsed.options.help) {
    std::cout << Usage();
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "votri " << VOTRI_VERSION << "\n";
    return 0;
  }
  try {
    Host host(parsed.options);
    const int status = host.Run();
    host.Close();
    return status;
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& e) {
    std::cerr << "votri: " << e.what() << "\n";
    return kExitFatal;
  }
}

}  // namespace
}  // namespace votri

int main(int argc, char** argv) { return votri::Main(argc, argv); }
