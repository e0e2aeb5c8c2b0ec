// A localStorage for the test suite under node, which has none, with the ways a browser refuses
// one: no storage at all, storage that throws on any touch, and a quota in characters (keys and
// values counted, as browsers do) that makes setItem throw once it is full.
(function () {
  var items = new Map();
  var state = { mode: 'ok', quota: Infinity };

  function used() {
    var n = 0;
    items.forEach(function (v, k) { n += k.length + v.length; });
    return n;
  }
  function touch() {
    if (state.mode === 'throws') {
      var e = new Error('The operation is insecure.');
      e.name = 'SecurityError';
      throw e;
    }
  }

  var storage = {
    get length() { touch(); return items.size; },
    key: function (i) { touch(); var keys = Array.from(items.keys()); return i < keys.length ? keys[i] : null; },
    getItem: function (k) { touch(); k = String(k); return items.has(k) ? items.get(k) : null; },
    setItem: function (k, v) {
      touch();
      k = String(k);
      v = String(v);
      var before = items.has(k) ? k.length + items.get(k).length : 0;
      if (used() - before + k.length + v.length > state.quota) {
        var e = new Error("Failed to execute 'setItem' on 'Storage': Setting the value of '" + k + "' exceeded the quota.");
        e.name = 'QuotaExceededError';
        throw e;
      }
      items.set(k, v);
    },
    removeItem: function (k) { touch(); items.delete(String(k)); },
    clear: function () { touch(); items.clear(); },
  };

  function install() {
    if (state.mode === 'absent') delete globalThis.localStorage;
    else globalThis.localStorage = storage;
  }

  // What the tests reach through EM_ASM: the items behind the storage, and how it behaves.
  globalThis.fakeLocalStorage = {
    reset: function () { items.clear(); state.mode = 'ok'; state.quota = Infinity; install(); },
    setMode: function (mode) { state.mode = mode; install(); },
    setQuota: function (chars) { state.quota = chars; },
    items: items,
  };
  install();
})();
