// Writes the picture the window console shows at the first prompt, as a binary PPM on
// stdout: the reference a screenshot of the web page is compared with.
//
//     votri_reference_frame DRIVE_C
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/program.h"
#include "host/dos/drive.h"
#include "host/pc/pc.h"
#include "host/pc/sound_blaster.h"
#include "host/screen/picture.h"
#include "runtime/console.h"
#include "sound/sound_card.h"

namespace votri {
namespace {

// The keyboard of a run that stops at the first key wanted, once the picture is written.
class FirstPrompt : public Keyboard, public ScreenObserver {
 public:
  explicit FirstPrompt(Screen& screen) : screen_(screen) { screen.AddObserver(this); }

  void OnEditBegin() override { editing_ = true; }
  void OnEditEnd(std::string_view /*line*/) override { editing_ = false; }

  std::string WaitKey() override {
    std::vector<std::uint32_t> frame;
    ComposeFrame(screen_, editing_, frame);
    std::cout << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (std::uint32_t pixel : frame) {
      const char rgb[] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                          static_cast<char>(pixel)};
      std::cout.write(rgb, sizeof rgb);
    }
    std::cout.flush();
    throw InputEnded{};
  }
  std::string PollKey() override { return {}; }
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds /*timeout*/) override {
    return std::nullopt;
  }

 private:
  Screen& screen_;
  bool editing_ = false;
};

int Run(const char* driveC) {
  Drive drive(driveC);
  Screen screen;
  FirstPrompt keyboard(screen);
  Pc pc(CardSettingFromBlaster(drive.Environment("BLASTER")), std::make_unique<SilentOutput>(),
        nullptr);
  Console console(screen, keyboard);
  SoundCard card(console, drive, pc);
  Program program(console, drive, card, card.soundBase());
  try {
    program.Run();
  } catch (const InputEnded&) {
    return 0;
  }
}

}  // namespace
}  // namespace votri

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: votri_reference_frame DRIVE_C\n";
    return 2;
  }
  return votri::Run(argv[1]);
}
