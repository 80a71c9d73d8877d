#pragma once
// The parts of the Linux host that need libraries most runs never use: the terminal console
// (ncurses), the PulseAudio output (libpulse), the window console with SDL's audio output
// (SDL2, X11, ALSA), and the resampler of votri say --rate (libsamplerate). Each lives in a module of its own that the program loads only
// when a run first needs it, so that the stream console, votri say to a file and --help map
// none of those libraries, and a run played through PulseAudio maps no SDL. A module
// gives its build's stamp (votri_module_stamp) and one table of entry points
// (votri_module); it calls the console base in the program, which exports it.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/pc/sound_output.h"
#include "host/screen/console_backend.h"
#include "host/screen/poll_wait.h"

namespace votri {

// The table of votri-terminal.so.
struct TerminalModule {
  // Why the terminal on stdout cannot show the grid; nothing when it can.
  std::optional<std::string> (*unfit)();
  // Takes over the terminal; throws std::runtime_error when ncurses cannot use it.
  std::unique_ptr<ConsoleBackend> (*open)(PollWait& wait);
};

// Opens an audio output; nullptr and the reason in error when there is none. One that stops
// playing later is told through notify.
using OpenAudio = std::unique_ptr<SoundOutput> (*)(
    const std::function<void(const std::string&)>& notify, std::string& error);

// The table of votri-pulse.so.
struct PulseModule {
  // The PulseAudio server's default sink.
  OpenAudio openAudio;
};

// The table of votri-sdl.so.
struct SdlModule {
  // Opens the window; throws std::runtime_error when there is no display to open it on.
  std::unique_ptr<ConsoleBackend> (*openWindow)(PollWait& wait);
  // The default audio device through SDL.
  OpenAudio openAudio;
};

// The table of votri-resample.so.
struct ResampleModule {
  // As ResampleTo16Bit (host/resample.h).
  std::optional<std::vector<short>> (*resample)(std::span<const float> in, int channels,
                                                double ratio, std::string& error);
};

// The modules' tables, each loaded on first use from the program's module folder (see
// module_loader.h). Throws std::runtime_error, one line naming what is wrong, when the
// module is missing, cannot be loaded or comes from another build.
const TerminalModule& LoadTerminalModule();
const PulseModule& LoadPulseModule();
const SdlModule& LoadSdlModule();
const ResampleModule& LoadResampleModule();

}  // namespace votri
