// The browser side of the page's small services: vibration, web addresses, analytics lines.
mergeInto(LibraryManager.library, {
  bb_vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },

  bb_open_url: function (url) {
    // No opener: the new tab cannot reach this page (window.open then returns null by design).
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  },

  bb_console_event: function (name) {
    console.log('analytics: ' + UTF8ToString(name));
  }
});
