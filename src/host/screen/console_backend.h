#pragma once
// What every console is: it shows the screen (as the screen's observer) and the captions,
// and it is the keyboard. The keyboard is the same for every console and lives here: the queue of keys
// that have arrived, the rules of a key read, a key pause and a break during a sound, and
// the sleep in the host's wait between them. A console gives only what differs:
//
//   Showing the screen:  Present and the other ScreenObserver events it needs; Notify;
//                        ShowCaption where it has a place for captions; Restore.
//   Gathering keys:      GatherKeys, which puts what has arrived into the queue
//                        (QueueKey) and says when no more will come (EndInput, UserLeft,
//                        EndProgram); optionally AwaitKeys, to sleep otherwise than in the
//                        host's wait as it is, OnResize, and DiscardTypeAhead.
//
// Nothing here needs more of the host than the HostWait interface.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "host/screen/caption_track.h"
#include "host/screen/host_wait.h"

namespace votri {

class ConsoleBackend : public ScreenObserver, public Keyboard, public CaptionView {
 public:
  explicit ConsoleBackend(HostWait& wait) : wait_(wait) {}

  // Starts showing the screen: observes it from now on.
  void Attach(Screen& screen);
  // Gives the terminal or the display back as it was before; later calls do nothing.
  // The destructor does it too.
  virtual void Restore() = 0;
  // Tells the user, while the program runs, something the host has noticed ("no audio
  // device; going on without sound"): one line, without the program's name, shown where it
  // leaves the 80x30 screen alone. Called on the program's thread.
  virtual void Notify(const std::string& text) = 0;
  // Captions are shown outside the 80x30 screen too; a console without a place for them
  // shows none. Called on the program's thread, also from within the host's wait.
  void ShowCaption(const std::string& /*line*/) override {}
  // Whether captions are shown unless asked otherwise: where they stand beside the screen.
  virtual bool CaptionsByDefault() const { return true; }

  // What stops the sound at once when a Ctrl+C breaks during it.
  void SetSoundStop(std::function<void()> stop) { stopSound_ = std::move(stop); }

  // The keyboard. Each read shows the screen first; the host's signals come before the
  // console's keys (a SIGTERM with the end of input is still a SIGTERM), and each SIGINT
  // is a Ctrl+C key queued behind the keys already there.
  std::string WaitKey() final;
  std::string PollKey() final;
  std::optional<std::string> KeyWaiting(std::chrono::milliseconds timeout) final;
  // A Ctrl+C anywhere in the queue breaks, and is taken out of it; so does a user who has
  // left (InputEnded) or a program told to end.
  bool BreakRequested() final;
  // Gathers what has arrived and drops every queued key.
  void DiscardTypeAhead() override;

 protected:
  // Puts the keys that have arrived into the queue without waiting. Called at every key
  // read before the queue is looked at, and after each sleep; it may throw (it never runs
  // inside the host's wait).
  virtual void GatherKeys() = 0;
  // Sleeps until keys may have arrived, at most until the deadline: the host's wait, unless
  // the console needs more around it.
  virtual void AwaitKeys(std::optional<HostWait::Clock::time_point> deadline);
  // The display has a new size.
  virtual void OnResize() {}

  void QueueKey(std::string key) { keys_.push_back(std::move(key)); }
  bool KeysQueued() const { return !keys_.empty(); }
  // No key comes after those queued: the reads after them end the input (InputEnded).
  void EndInput() { inputEnded_ = true; }
  // The user has gone (the window was closed): as EndInput, and a sound breaks off at once.
  void UserLeft() { inputEnded_ = userLeft_ = true; }
  // The next key read or break check ends the program with that status, keys or not.
  void EndProgram(int status) { endStatus_ = status; }
  // True when a line read has taken keys since its last Enter.
  bool LineBegun() const { return lineBegun_; }
  // A notice as "votri: TEXT" and a line end on stderr.
  static void NoticeOnStderr(const std::string& text);

  Screen* screen_ = nullptr;

 private:
  // The host's signals, then the console's keys; throws once the program is to end.
  void Gather();
  void TakeSignals();
  void EndIfTold();
  // The next queued key, after a gathering; throws at the end of the input.
  std::optional<std::string> TakeKey();

  HostWait& wait_;
  std::deque<std::string> keys_;
  bool inputEnded_ = false;
  bool userLeft_ = false;
  std::optional<int> endStatus_;
  bool lineBegun_ = false;
  std::function<void()> stopSound_;
};

}  // namespace votri
