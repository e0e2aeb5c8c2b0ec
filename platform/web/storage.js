// The browser's localStorage for the page's saved progress (see LocalStorage.h). The storage can be
// missing, or throw on any touch when the player has switched it off or the quota is full: every
// call catches that and hands the reason back, and the store in C++ decides what follows. Texts go
// to C++ in two steps (their length, then the copy into a buffer of that size), so nothing here
// allocates in the module's memory.
mergeInto(LibraryManager.library, {
  $bbStorage: {
    last: '',
    area: function () {
      var area = globalThis.localStorage;
      if (!area) throw new Error('no localStorage in this browser');
      return area;
    },
    // Keeps `s` for bb_storage_take; -1 for none.
    text: function (s) {
      if (s === null || s === undefined) return -1;
      bbStorage.last = String(s);
      return lengthBytesUTF8(bbStorage.last);
    },
    reason: function (e) {
      var name = e && e.name ? String(e.name) : 'Error';
      var message = e && e.message ? String(e.message) : String(e);
      return bbStorage.text(message.indexOf(name) === 0 ? message : name + ': ' + message);
    },
  },

  bb_storage_take__deps: ['$bbStorage'],
  bb_storage_take: function (buffer, size) {
    stringToUTF8(bbStorage.last, buffer, size);
    bbStorage.last = '';
  },

  // Whether the page keeps its progress in memory only (the test page, see freshprogress.js).
  bb_storage_fresh: function () {
    return Module['freshProgress'] ? 1 : 0;
  },

  bb_storage_check__deps: ['$bbStorage'],
  bb_storage_check: function () {
    try {
      var n = bbStorage.area().length;
      if (typeof n !== 'number') throw new Error('the storage gives no length');
      return -1;
    } catch (e) {
      return bbStorage.reason(e);
    }
  },

  bb_storage_open__deps: ['$bbStorage'],
  bb_storage_open: function (probeKey) {
    try {
      var area = bbStorage.area();
      var key = UTF8ToString(probeKey);
      area.setItem(key, '1');
      area.removeItem(key);
      return -1;
    } catch (e) {
      return bbStorage.reason(e);
    }
  },

  bb_storage_length__deps: ['$bbStorage'],
  bb_storage_length: function () {
    try {
      return bbStorage.area().length;
    } catch (e) {
      return -1;
    }
  },

  bb_storage_key__deps: ['$bbStorage'],
  bb_storage_key: function (index) {
    try {
      return bbStorage.text(bbStorage.area().key(index));
    } catch (e) {
      return -1;
    }
  },

  bb_storage_get__deps: ['$bbStorage'],
  bb_storage_get: function (key) {
    try {
      return bbStorage.text(bbStorage.area().getItem(UTF8ToString(key)));
    } catch (e) {
      return -1;
    }
  },

  bb_storage_set__deps: ['$bbStorage'],
  bb_storage_set: function (key, value) {
    try {
      bbStorage.area().setItem(UTF8ToString(key), UTF8ToString(value));
      return -1;
    } catch (e) {
      return bbStorage.reason(e);
    }
  },

  bb_storage_remove__deps: ['$bbStorage'],
  bb_storage_remove: function (key) {
    try {
      bbStorage.area().removeItem(UTF8ToString(key));
      return -1;
    } catch (e) {
      return bbStorage.reason(e);
    }
  },
});
