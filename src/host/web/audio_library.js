// The program's side of the page's sound (web_audio_output.h says what Module.votriAudio
// gives).
mergeInto(LibraryManager.library, {
  votri_audio_present: function() {
    return typeof Module['votriAudio'] === 'object' && Module['votriAudio'] !== null ? 1 : 0;
  },
  votri_audio_room: function(frameRate) {
    var room = Module['votriAudio'].room(frameRate);
    return Math.max(0, Math.min(room, 0x7fffffff)) | 0;
  },
  votri_audio_play: function(stereo, frames, frameRate) {
    Module['votriAudio'].play(HEAPF32.subarray(stereo >> 2, (stereo >> 2) + 2 * frames), frameRate);
  },
  votri_audio_stop: function() {
    Module['votriAudio'].stop();
  },
  votri_audio_queued_seconds: function() {
    return Module['votriAudio'].queuedSeconds();
  },
});
