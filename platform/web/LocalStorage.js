// The browser's localStorage for the page's saved progress (see LocalStorage.h). The storage can be
// missing, or throw on any touch when the player has switched it off or the quota is full: every
// call catches that and hands the reason back, and the store in C++ decides what follows.
mergeInto(LibraryManager.library, {
  $bbStorage__deps: ['malloc'],
  $bbStorage: {
    area: function () {
      var area = globalThis.localStorage;
      if (!area) throw new Error('no localStorage in this browser');
      return area;
    },
    text: function (s) {
      return s === null || s === undefined ? 0 : allocateUTF8(String(s));
    },
    reason: function (e) {
      var name = e && e.name ? String(e.name) : 'Error';
      var message = e && e.message ? String(e.message) : String(e);
      return allocateUTF8(message.indexOf(name) === 0 ? message : name + ': ' + message);
    },
  },

  bb_storage_open__deps: ['$bbStorage'],
  bb_storage_open: function (probeKey) {
    try {
      var area = bbStorage.area();
      var key = UTF8ToString(probeKey);
      area.setItem(key, '1');
      area.removeItem(key);
      return 0;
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
      return 0;
    }
  },

  bb_storage_get__deps: ['$bbStorage'],
  bb_storage_get: function (key) {
    try {
      return bbStorage.text(bbStorage.area().getItem(UTF8ToString(key)));
    } catch (e) {
      return 0;
    }
  },

  bb_storage_set__deps: ['$bbStorage'],
  bb_storage_set: function (key, value) {
    try {
      bbStorage.area().setItem(UTF8ToString(key), UTF8ToString(value));
      return 0;
    } catch (e) {
      return bbStorage.reason(e);
    }
  },

  bb_storage_remove__deps: ['$bbStorage'],
  bb_storage_remove: function (key) {
    try {
      bbStorage.area().removeItem(UTF8ToString(key));
      return 0;
    } catch (e) {
      return bbStorage.reason(e);
    }
  },
});
