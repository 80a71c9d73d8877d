// The program's side of the page's sound (web_audio_output.h says what the page gives).
mergeInto(LibraryManager.library, {
  votri_audio_present: function() {
    var page = Module['votriPage'];
    return page && page['audio'] ? 1 : 0;
  },
  votri_audio_room: function(frameRate) {
    var room = Module['votriPage']['audio']['room'](frameRate);
    return Math.max(0, Math.min(room, 0x7fffffff)) | 0;
  },
  votri_audio_play: function(stereo, frames, frameRate) {
    var samples = HEAPF32.slice(stereo >> 2, (stereo >> 2) + 2 * frames);
    Module['votriPage']['audio']['play'](samples, frameRate);
  },
  votri_audio_stop: function() {
    Module['votriPage']['audio']['stop']();
  },
  votri_audio_drained: function() {
    return Module['votriPage']['audio']['drained']() ? 1 : 0;
  },
});
