#pragma once
// The emulated PC as the host's options make it: its sound on the audio device, on none,
// or also in a capture file.
#include <functional>
#include <memory>
#include <string>

#include "host/pc/pc.h"

namespace votri {

enum class AudioMode { kAuto, kDevice, kNone };

struct PcOptions {
  AudioMode audio = AudioMode::kAuto;
  std::string captureFile;  // --audio-out; empty for none
  std::string blaster;      // the BLASTER value of the DOS environment
  // The host's wait, for a status read while the output has no room: sleeps until anything
  // happens (the output wanting more among it), at most until the time given. Without one
  // such a read returns at once.
  std::function<void(SoundOutput::Clock::time_point)> wait;
  // Tells the user what the PC's host notices while it runs (no audio device, the device
  // stopped), one line without the program's name; without it the line goes to stderr.
  std::function<void(const std::string&)> notify;
  // A capture of the caller's own instead of a file, read once the PC is done with it.
  std::shared_ptr<SoundCapture> capture = nullptr;
};

// The system's audio output, or nullptr with the reason in error when there is none: the
// audio device on Linux (sdl_audio_output.cpp), the page's sound in a browser (host/web).
// A device that stops playing later is told through notify.
std::unique_ptr<SoundOutput> OpenAudioOutput(const PcOptions& options,
                                             const std::function<void(const std::string&)>& notify,
                                             std::string& error);

// The PC for the host's options. With the device wanted but none to be opened, one notice
// says so and the PC goes on without sound. Throws std::runtime_error when the
// capture file cannot be created.
std::unique_ptr<Pc> MakePc(const PcOptions& options);

}  // namespace votri
