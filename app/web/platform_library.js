// The page's side of the web platform layer (app/web/web_platform.cpp, browser_main.cpp): the
// functions the game calls in JavaScript, linked in as an Emscripten library.
mergeInto(LibraryManager.library, {
  // One-shots through Web Audio, one buffer per clip, made the first time the clip plays.
  tc_web_audio_play: function (clip, samples, count, rate, volume) {
    const audio = Module.tcAudio;
    if (!audio || audio.state === 'closed') return;
    // A clip is known by where it lives and how long it is.
    const key = clip + ':' + count;
    let buffer = Module.tcClips.get(key);
    if (!buffer) {
      buffer = audio.createBuffer(1, Math.max(1, count), rate);
      buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
      Module.tcClips.set(key, buffer);
    }
    const source = audio.createBufferSource();
    const gain = audio.createGain();
    gain.gain.value = volume;
    source.buffer = buffer;
    source.connect(gain).connect(audio.destination);
    source.start();
  },

  tc_web_audio_pause: function (paused) {
    const audio = Module.tcAudio;
    if (!audio) return;
    if (paused) audio.suspend();
    else if (Module.tcTouched) audio.resume();
  },

  // Browsers let a page vibrate only once the player has touched it (the bot's pulses go unfelt).
  tc_web_vibrate: function (milliseconds) {
    if (navigator.vibrate && Module.tcTouched) navigator.vibrate(milliseconds);
  },

  // The data folder lives in IndexedDB; it is read in before the game starts.
  tc_web_storage_load__deps: ['$FS', '$IDBFS'],
  tc_web_storage_load: function (folder) {
    const path = UTF8ToString(folder);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, (error) => {
      // Unreadable browser storage plays like a fresh install; the game says so when it cannot write.
      if (error) console.warn('tunnelcrown: browser storage could not be read: ' + error);
      _tc_web_storage_loaded();
    });
  },

  // Writes go one at a time: one asked for while another runs follows it.
  tc_web_storage_flush__deps: ['$FS'],
  tc_web_storage_flush: function () {
    if (Module.tcSyncing) {
      Module.tcSyncAgain = true;
      return;
    }
    Module.tcSyncing = true;
    FS.syncfs(false, (error) => {
      Module.tcSyncing = false;
      if (error) console.warn('tunnelcrown: browser storage could not be written: ' + error);
      if (Module.tcSyncAgain) {
        Module.tcSyncAgain = false;
        _tc_web_storage_flush();
      }
    });
  },

  // The page's address after the "?", in memory the caller frees.
  tc_page_query__deps: ['malloc'],
  tc_page_query: function () {
    const query = location.search;
    const bytes = lengthBytesUTF8(query) + 1;
    const text = _malloc(bytes);
    stringToUTF8(query, text, bytes);
    return text;
  },

  tc_page_first_frame: function () {
    if (Module.onFirstFrame) Module.onFirstFrame();
  },

  // Bytes the game made, handed to the player as a file of the given name.
  tc_page_download: function (name, bytes, size) {
    const blob = new Blob([HEAPU8.slice(bytes, bytes + size)], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  },

  tc_page_failed: function (message) {
    if (Module.onFailure) Module.onFailure(UTF8ToString(message));
  },
});
