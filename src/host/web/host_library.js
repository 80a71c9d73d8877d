// The JavaScript side of the program's one sleep (suspending_poll.cpp). The program
// suspends in votri_suspend; Module.votriWake() resumes it. Whoever has something for the
// program wakes it: the page when a key arrives, the audio side when it has taken sound,
// Node when its input or a signal arrives. A wake while the program runs does nothing,
// since the program looks at everything before it sleeps again.
mergeInto(LibraryManager.library, {
  $VotriHost: {
    resume: null,
    signals: [],
    wake: function() {
      var resume = VotriHost.resume;
      if (!resume) return;
      VotriHost.resume = null;
      // Resumed from a task of its own, never from inside the code that woke it.
      Promise.resolve().then(resume);
    },
  },
  $VotriHost__postset: "Module['votriWake'] = function() { VotriHost.wake(); };",

  votri_suspend__deps: ['$VotriHost'],
  votri_suspend: function(timeoutMs) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = timeoutMs >= 0 ? setTimeout(VotriHost.wake, timeoutMs) : null;
      VotriHost.resume = function() {
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
    });
  },

  votri_next_signal__deps: ['$VotriHost'],
  votri_next_signal: function() {
    return VotriHost.signals.length ? VotriHost.signals.shift() : 0;
  },
});
