// The browser side of PageArtStore: entries of window.boxburstArt (index.html), which opens the
// IndexedDB and starts reading this size's entry while the game downloads. An entry is the build,
// the drawing buffer's size, every picture's width and height, their pixels in one buffer (as the
// game holds them, 0xAARRGGBB words) and the checksum's two halves.
mergeInto(LibraryManager.library, {
  $BBArt: {
    kept: function () {
      return window.boxburstArt || null;
    },
    size: function (w, h) {
      return w + 'x' + h;
    }
  },

  // 0 while the entry is being read, 1 when there is none to take, 2 when it is here.
  bb_art_state__deps: ['$BBArt'],
  bb_art_state: function (w, h) {
    var kept = BBArt.kept();
    if (!kept) return 1;
    var read = kept.read(BBArt.size(w, h));
    if (!read.done) return 0;
    return read.entry ? 2 : 1;
  },

  // Copies the entry's pictures into the game's (count of them, sizes[2i], sizes[2i+1] each, at
  // pixels[i]) and its checksum into sum[0..1]. 1 when copied, 0 when there is none, -1 when it is
  // not an entry of these pictures. Taken once: the memory goes with it.
  bb_art_take__deps: ['$BBArt'],
  bb_art_take: function (w, h, count, sizes, pixels, sum) {
    var kept = BBArt.kept();
    if (!kept) return 0;
    var read = kept.read(BBArt.size(w, h)), entry = read.entry;
    if (!read.done || !entry) return 0;
    read.entry = null;
    var own = entry.sizes, bytes = entry.pixels, total = 0;
    var shaped = entry.build === kept.build && own instanceof Int32Array && own.length === count * 2 &&
      bytes instanceof ArrayBuffer && Array.isArray(entry.sum) && entry.sum.length === 2;
    for (var i = 0; shaped && i < count * 2; ++i) shaped = own[i] === HEAP32[(sizes >> 2) + i];
    for (var j = 0; shaped && j < count; ++j) total += own[2 * j] * own[2 * j + 1] * 4;
    if (!shaped || bytes.byteLength !== total) return -1;
    var from = new Uint8Array(bytes), at = 0;
    for (var k = 0; k < count; ++k) {
      var n = own[2 * k] * own[2 * k + 1] * 4;
      HEAPU8.set(from.subarray(at, at + n), HEAPU32[(pixels >> 2) + k]);
      at += n;
    }
    HEAPU32[sum >> 2] = entry.sum[0] >>> 0;
    HEAPU32[(sum >> 2) + 1] = entry.sum[1] >>> 0;
    return 1;
  },

  // Keeps the pictures (as bb_art_take gives them back) for the next visit at this size.
  bb_art_keep__deps: ['$BBArt'],
  bb_art_keep: function (w, h, count, sizes, pixels, sumLow, sumHigh) {
    var kept = BBArt.kept();
    if (!kept) return;
    var own = new Int32Array(HEAP32.subarray(sizes >> 2, (sizes >> 2) + count * 2)), total = 0;
    for (var i = 0; i < count; ++i) total += own[2 * i] * own[2 * i + 1] * 4;
    var bytes = new Uint8Array(total), at = 0;
    for (var k = 0; k < count; ++k) {
      var n = own[2 * k] * own[2 * k + 1] * 4, from = HEAPU32[(pixels >> 2) + k];
      bytes.set(HEAPU8.subarray(from, from + n), at);
      at += n;
    }
    kept.keep(BBArt.size(w, h), {build: kept.build, sizes: own, pixels: bytes.buffer, sum: [sumLow >>> 0, sumHigh >>> 0]});
  }
});
