// The canvas side of CanvasLabelPainter: white text on a transparent canvas kept for reading back,
// in the page's fonts ("BoxburstSans", regular and bold, from index.html).
mergeInto(LibraryManager.library, {
  $BBText: {
    ctx: null,
    // DejaVu Sans's line: 1901 above the baseline and 483 below, of 2048 units to the em.
    ascent: 1901 / 2048,
    line: (1901 + 483) / 2048,
    get: function () {
      if (!BBText.ctx) {
        var c = document.createElement('canvas');
        c.width = 64;
        c.height = 64;
        BBText.ctx = c.getContext('2d', {willReadFrequently: true});
      }
      return BBText.ctx;
    },
    font: function (px, bold) {
      return (bold ? 'bold ' : '') + px + 'px BoxburstSans, sans-serif';
    }
  },

  bb_label_measure__deps: ['$BBText'],
  bb_label_measure: function (text, px, bold) {
    var ctx = BBText.get();
    ctx.font = BBText.font(px, bold);
    var w = Math.ceil(ctx.measureText(UTF8ToString(text)).width);
    var h = Math.ceil(px * BBText.line);
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767) return 0;
    return (w << 16) | h;
  },

  bb_label_paint__deps: ['$BBText'],
  bb_label_paint: function (text, px, bold, argb, w, h) {
    var ctx = BBText.get();
    var c = ctx.canvas;
    if (c.width < w || c.height < h) {
      c.width = Math.max(c.width, w);
      c.height = Math.max(c.height, h);
    }
    ctx.clearRect(0, 0, w, h);
    ctx.font = BBText.font(px, bold);
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(UTF8ToString(text), 0, Math.round(px * BBText.ascent));
    // White glyphs with their coverage as alpha, as 0xAARRGGBB words.
    var d = ctx.getImageData(0, 0, w, h).data;
    var out = HEAPU32, o = argb >> 2;
    for (var i = 0, n = w * h; i < n; ++i) {
      var a = d[i * 4 + 3];
      out[o + i] = a ? ((a << 24) | 0xffffff) >>> 0 : 0;
    }
  }
});
