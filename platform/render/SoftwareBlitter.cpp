/*
 * Turns a range of draw-list items into 32-bit pixels written straight to memory. Draw stores the
 * target and band, recovers the clip, then passes fills to Fill and pictures to Sprite, which
 * picks a one-to-one, scaled or turned copy. Those cut their area to clip_ before handing rows to
 * the blend helpers, which do no bounds checks themselves. The scaled and turned paths share the
 * scratch vectors and overwrite them, so one blitter must not draw on two threads at once. The
 * SSE2 loops round like the single-pixel loops, so the place where a row switches between them
 * does not show.
 */
#include "platform/render/SoftwareBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/Picture.h"

namespace bb {

namespace {

// Longest row the scratch buffers hold. Draw caps width_ to it and clips end at width_, so no
// clipped row can run past them.
constexpr int kMaxRow = 8192;

// Divides by 255 with shifts, rounding down, for sums up to 255 * 255: 65025 gives (65025 + 1 +
// 254) >> 8 = 255, and 254 gives 0. The sum peaks at 65280, so the same formula also fits an
// unsigned 16-bit lane.
inline uint32_t Div255(uint32_t v) {
    return (v + 1u + (v >> 8)) >> 8;
}

/// The source pixel with the tint multiplied in, still straight alpha.
inline uint32_t Tinted(uint32_t s, DrawTint t) {
    // A tint channel of 255 changes nothing, since c * 255 divides back to exactly c; a tint alpha
    // of 128 takes alpha 200 to 100.
    uint32_t a = Div255((s >> 24) * t.a);
    uint32_t r = Div255(((s >> 16) & 0xFFu) * t.r);
    uint32_t g = Div255(((s >> 8) & 0xFFu) * t.g);
    uint32_t b = Div255((s & 0xFFu) * t.b);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// The two weights add up to 255, so a channel sum stays within Div255's range. With alpha 128,
// source 200 over target 100 gives (200 * 128 + 100 * 127) / 255 = 150. The target's own alpha is
// not read; the result is written as opaque.
inline uint32_t BlendOne(uint32_t sp, uint32_t dp) {
    uint32_t a = sp >> 24, ia = 255u - a;
    uint32_t r = Div255(((sp >> 16) & 0xFFu) * a + ((dp >> 16) & 0xFFu) * ia);
    uint32_t g = Div255(((sp >> 8) & 0xFFu) * a + ((dp >> 8) & 0xFFu) * ia);
    uint32_t b = Div255((sp & 0xFFu) * a + (dp & 0xFFu) * ia);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// BlendOne for a constant colour: sr, sg and sb must come in already multiplied by the alpha,
// which leaves one multiply per channel.
inline uint32_t SpanOne(uint32_t dp, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t ia) {
    uint32_t r = Div255(sr + ((dp >> 16) & 0xFFu) * ia);
    uint32_t g = Div255(sg + ((dp >> 8) & 0xFFu) * ia);
    uint32_t b = Div255(sb + (dp & 0xFFu) * ia);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
// Four pixels at a time, two per register in 16-bit lanes, with the same rounding as the one-pixel
// versions that finish a row: every channel times its alpha is one multiply of eight lanes.
inline __m128i Div255x(__m128i v) {
    // The shifts have to be logical, because lanes above 32767 are meant as unsigned values.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}
// Copies the alpha lane of each pixel over all four of its lanes, so one multiply can weight the
// whole pixel. The input must already be widened to 16 bits.
inline __m128i AlphaOf(__m128i p) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
// The alpha lanes are blended along with the colours, but their result is not used: Store sets
// them to 255.
inline __m128i Blend2(__m128i s, __m128i d) {
    __m128i a = AlphaOf(s);
    return Div255x(
        _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}
inline __m128i Load(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// `lo` holds the first two pixels in memory, `hi` the next two. The saturating pack loses nothing,
// since lanes are at most 255 after Div255x.
inline void Store(uint32_t* p, __m128i lo, __m128i hi) {
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
}
#endif

/// Blends `n` source pixels over `d`, untinted.
void BlendRowPlain(uint32_t* __restrict d, const uint32_t* __restrict s, int n) {
    // `i` carries over from the four-pixel loop, so the last loop finishes the remaining 0 to 3
    // pixels, or does the whole row without SSE2.
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i sv = Load(s + i);
        // Shapes have clear corners and solid middles: four clear pixels leave the target alone,
        // four solid ones replace it.
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alpha), zero));
        // The mask has one bit per byte, so 0xFFFF means all four pixels matched. A single pixel
        // with some alpha sends the group on to the next tests.
        if (clear == 0xFFFF) continue;
        const int solid = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alpha), alpha));
        if (solid == 0xFFFF) {
            // Gives the same result as blending: at alpha 255 the target's weight is 0 and c * 255
            // / 255 is c. The source alpha is already 255, so it need not be set.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        __m128i dv = Load(d + i);
        Store(d + i, Blend2(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
              Blend2(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
    }
#endif
    for (; i < n; ++i)
        d[i] = BlendOne(s[i], d[i]);
}

/// Blends `n` tinted source pixels over `d`.
void BlendRow(uint32_t* __restrict d, const uint32_t* __restrict s, int n, DrawTint t) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Lanes in memory order: blue, green, red, alpha, twice.
    const __m128i tv = _mm_setr_epi16(t.b, t.g, t.r, t.a, t.b, t.g, t.r, t.a);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i sv = Load(s + i);
        // Clear pixels stay clear under a tint, so they can be skipped before the multiply. Solid
        // ones get no shortcut, as the tint may make them translucent.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alpha), zero)) == 0xFFFF) continue;
        __m128i dv = Load(d + i);
        // Tint first, then blend, with a division after each, just as BlendOne(Tinted()) does.
        // Folding both into one division would round differently from the pixels that finish the
        // row.
        __m128i slo = Div255x(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), tv));
        __m128i shi = Div255x(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), tv));
        Store(d + i, Blend2(slo, _mm_unpacklo_epi8(dv, zero)), Blend2(shi, _mm_unpackhi_epi8(dv, zero)));
    }
#endif
    for (; i < n; ++i)
        d[i] = BlendOne(Tinted(s[i], t), d[i]);
}

/// Blends one straight-alpha colour over `n` pixels: the dimmer, translucent fills and bars.
void BlendSpan(uint32_t* __restrict d, int n, uint32_t colour) {
    const uint32_t a = colour >> 24;
    if (a == 0) return;
    const uint32_t ia = 255u - a;
    // The source's share is the same along the whole span, so it is multiplied out once here.
    const uint32_t sb = (colour & 0xFFu) * a, sg = ((colour >> 8) & 0xFFu) * a,
                   sr = ((colour >> 16) & 0xFFu) * a;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // A product such as 255 * 200 = 51000 turns negative as a short, but its bits are kept and the
    // later adds and logical shifts treat them as unsigned. The alpha lane can be 0 because Store
    // fills it in.
    const __m128i sv =
        _mm_setr_epi16(static_cast<short>(sb), static_cast<short>(sg), static_cast<short>(sr), 0,
                       static_cast<short>(sb), static_cast<short>(sg), static_cast<short>(sr), 0);
    const __m128i iav = _mm_set1_epi16(static_cast<short>(ia));
    for (; i + 4 <= n; i += 4) {
        __m128i dv = Load(d + i);
        Store(d + i, Div255x(_mm_add_epi16(sv, _mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), iav))),
              Div255x(_mm_add_epi16(sv, _mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), iav))));
    }
#endif
    for (; i < n; ++i)
        d[i] = SpanOne(d[i], sr, sg, sb, ia);
}

/// Mixes two pixels channel by channel, `f` of 256 towards `q`.
inline uint32_t Mix(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t g = 256u - f;
    // Red and blue share one multiply, 16 bits apart. A weighted sum is at most 255 * 256 = 65280,
    // so blue cannot carry into red. From 100 towards 200 with f = 64: (100 * 192 + 200 * 64) >> 8
    // = 125.
    uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    // Alpha and green are moved down before the multiply, so the high bytes of their products land
    // in their final places and a mask is enough.
    uint32_t ag = ((((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f)) & 0xFF00FF00u;
    return rb | ag;
}

/// A bilinear sample at (u, v) in 16.16 pixel units, edges clamped to the part [x0, x1) x [y0, y1).
inline uint32_t Sample(const RgbaImage& img, int32_t u, int32_t v, int x0, int y0, int x1, int y1) {
    // The shift rounds down for negative positions too: u = -32768, half a pixel left of column 0,
    // gives ix = -1 and fx = 128. With x0 = 0 both columns then clamp to 0, which repeats the edge
    // pixel.
    int ix = u >> 16, iy = v >> 16;
    uint32_t fx = (static_cast<uint32_t>(u) >> 8) & 0xFFu, fy = (static_cast<uint32_t>(v) >> 8) & 0xFFu;
    // Clamping to the part rather than the whole picture keeps neighbouring pixels outside it from
    // bleeding in. The part must not be empty, or the clamp bounds would cross.
    int ax = std::clamp(ix, x0, x1 - 1), bx = std::clamp(ix + 1, x0, x1 - 1);
    int ay = std::clamp(iy, y0, y1 - 1), by = std::clamp(iy + 1, y0, y1 - 1);
    const uint32_t* r0 = img.pixels.data() + static_cast<size_t>(ay) * static_cast<size_t>(img.width);
    const uint32_t* r1 = img.pixels.data() + static_cast<size_t>(by) * static_cast<size_t>(img.width);
    return Mix(Mix(r0[ax], r0[bx], fx), Mix(r1[ax], r1[bx], fx), fy);
}

/// One row of bilinear samples between source rows `r0` and `r1` (`fy` of 256 towards `r1`), the
/// columns given by their two source pixels and weight.
void SampleRow(uint32_t* __restrict out, int n, const uint32_t* r0, const uint32_t* r1, const int32_t* ax,
               const int32_t* bx, const uint32_t* fx, uint32_t fy) {
    int i = 0;
#if defined(__SSE2__)
    // Two pixels per register in 16-bit lanes: p * (256 - f) + q * f stays below 2^16.
    const __m128i zero = _mm_setzero_si128();
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy)),
                  vy = _mm_set1_epi16(static_cast<short>(256u - fy));
    for (; i + 2 <= n; i += 2) {
        const short f0 = static_cast<short>(fx[i]), f1 = static_cast<short>(fx[i + 1]);
        const __m128i wx = _mm_setr_epi16(f0, f0, f0, f0, f1, f1, f1, f1);
        const __m128i vx = _mm_sub_epi16(_mm_set1_epi16(256), wx);
        // Gathers the neighbours of two output pixels: a and b from the upper row, c and d from
        // the lower. Pixel i goes in the low half, so it is stored first.
        const __m128i a = _mm_unpacklo_epi8(
            _mm_set_epi32(0, 0, static_cast<int>(r0[ax[i + 1]]), static_cast<int>(r0[ax[i]])), zero);
        const __m128i b = _mm_unpacklo_epi8(
            _mm_set_epi32(0, 0, static_cast<int>(r0[bx[i + 1]]), static_cast<int>(r0[bx[i]])), zero);
        const __m128i c = _mm_unpacklo_epi8(
            _mm_set_epi32(0, 0, static_cast<int>(r1[ax[i + 1]]), static_cast<int>(r1[ax[i]])), zero);
        const __m128i d = _mm_unpacklo_epi8(
            _mm_set_epi32(0, 0, static_cast<int>(r1[bx[i + 1]]), static_cast<int>(r1[bx[i]])), zero);
        // Drops the low 8 bits after the sideways mix and again after the vertical one, as the
        // nested Mix calls do. Keeping more precision here would make the last pixel of an odd row
        // differ.
        const __m128i top = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, vx), _mm_mullo_epi16(b, wx)), 8);
        const __m128i bottom =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(c, vx), _mm_mullo_epi16(d, wx)), 8);
        const __m128i mixed =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, vy), _mm_mullo_epi16(bottom, wy)), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(mixed, zero));
    }
#endif
    for (; i < n; ++i)
        out[i] = Mix(Mix(r0[ax[i]], r0[bx[i]], fx[i]), Mix(r1[ax[i]], r1[bx[i]], fx[i]), fy);
}

} // namespace

SoftwareBlitter::SoftwareBlitter() {
    row_.resize(kMaxRow);
    columns_.resize(kMaxRow);
    nextColumns_.resize(kMaxRow);
    weights_.resize(kMaxRow);
}

void SoftwareBlitter::Draw(const DrawList& list, size_t begin, size_t end, uint32_t* pixels, int pitch,
                           int width, int height, int bandTop, int bandBottom) {
    // These must be set before SetClip or Row is called, as both work from them. The pitch counts
    // pixels, not bytes.
    pixels_ = pixels;
    pitch_ = pitch;
    width_ = std::min(width, kMaxRow);
    height_ = height;
    // The default bandBottom of 1 << 30 is cut to the height here. Clips are kept within these two
    // rows, so bands that do not overlap never write each other's pixels.
    bandTop_ = std::max(bandTop, 0);
    bandBottom_ = std::min(bandBottom, height);
    const std::vector<DrawItem>& items = list.items();
    end = std::min(end, items.size());
    // The clip in force at `begin`, from the list itself: a band drawn by any thread starts alike.
    clip_ = {0, bandTop_, width_, bandBottom_};
    // Walks back from the item before `begin`; with begin = 0 the loop does not run. A clip
    // replaces the one before it instead of narrowing it, so the nearest one is enough.
    for (size_t k = std::min(begin, items.size()); k-- > 0;) {
        if (items[k].op == DrawOp::Clip) {
            SetClip(items[k]);
            break;
        }
    }
    for (size_t k = begin; k < end; ++k) {
        const DrawItem& item = items[k];
        switch (item.op) {
        case DrawOp::Clip:
            SetClip(item);
            break;
        case DrawOp::Fill:
            Fill(item);
            break;
        case DrawOp::Sprite:
        case DrawOp::Label:
            Sprite(item);
            break;
        }
    }
}

void SoftwareBlitter::SetClip(const DrawItem& item) {
    // A negative width stands for "no clip" and reopens the whole band.
    if (item.dst.w < 0.0f) {
        clip_ = {0, bandTop_, width_, bandBottom_};
        return;
    }
    // Position and size are cut to whole pixels separately: x = 10.7 with w = 20.6 covers columns
    // 10 to 29. A clip outside the band ends up with crossed edges, which the drawing methods
    // treat as nothing to draw.
    int x0 = static_cast<int>(item.dst.x), y0 = static_cast<int>(item.dst.y);
    clip_ = {std::max(x0, 0), std::max(y0, bandTop_), std::min(x0 + static_cast<int>(item.dst.w), width_),
             std::min(y0 + static_cast<int>(item.dst.h), bandBottom_)};
}

void SoftwareBlitter::Fill(const DrawItem& item) {
    // Whole pixels the way SDL's renderer cuts a float rectangle, so pictures match it.
    int x0 = static_cast<int>(item.dst.x), y0 = static_cast<int>(item.dst.y);
    int x1 = x0 + std::max(static_cast<int>(item.dst.w), 1),
        y1 = y0 + std::max(static_cast<int>(item.dst.h), 1);
    x0 = std::max(x0, clip_.x0);
    y0 = std::max(y0, clip_.y0);
    x1 = std::min(x1, clip_.x1);
    y1 = std::min(y1, clip_.y1);
    if (x0 >= x1 || y0 >= y1) return;
    const DrawTint t = item.tint;
    const uint32_t colour = (static_cast<uint32_t>(t.a) << 24) | (static_cast<uint32_t>(t.r) << 16) |
                            (static_cast<uint32_t>(t.g) << 8) | t.b;
    for (int y = y0; y < y1; ++y) {
        // At full alpha, overwriting equals blending and saves reading the target.
        if (t.a == 255)
            std::fill(Row(y) + x0, Row(y) + x1, colour);
        else
            BlendSpan(Row(y) + x0, x1 - x0, colour);
    }
}

void SoftwareBlitter::Sprite(const DrawItem& item) {
    const RgbaImage& img = item.picture->image;
    int sx = item.sx, sy = item.sy, sw = item.sw, sh = item.sh;
    // A part width of 0 or less selects the whole picture, whatever sx, sy and sh hold.
    if (sw <= 0) {
        sx = 0, sy = 0, sw = img.width, sh = img.height;
    }
    // Keeps the part inside the picture, which the copy and sampling loops rely on when they index
    // pixels. A part starting at the far edge ends up with sw = 0 and draws nothing.
    sx = std::clamp(sx, 0, img.width);
    sy = std::clamp(sy, 0, img.height);
    sw = std::min(sw, img.width - sx);
    sh = std::min(sh, img.height - sy);
    if (sw <= 0 || sh <= 0) return;
    // Angles under a hundredth of a degree take the upright paths, which place the picture on
    // whole pixels; Turned works from the float rectangle instead.
    if (std::fabs(item.angle) >= 0.01f) {
        Turned(item, sx, sy, sw, sh);
        return;
    }
    int x0 = static_cast<int>(item.dst.x), y0 = static_cast<int>(item.dst.y);
    int w = static_cast<int>(item.dst.w), h = static_cast<int>(item.dst.h);
    if (w <= 0 || h <= 0) return;
    // Compared after cutting to whole pixels, so a part 64 wide drawn 64.8 wide is still copied
    // one to one if the heights match.
    if (w == sw && h == sh)
        Copy(item, sx, sy, sw, sh, x0, y0);
    else
        Scaled(item, sx, sy, sw, sh, x0, y0, w, h);
}

void SoftwareBlitter::Copy(const DrawItem& item, int sx, int sy, int sw, int sh, int x0, int y0) {
    int cx0 = std::max(x0, clip_.x0), cy0 = std::max(y0, clip_.y0);
    int cx1 = std::min(x0 + sw, clip_.x1), cy1 = std::min(y0 + sh, clip_.y1);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const RgbaImage& img = item.picture->image;
    const int n = cx1 - cx0;
    const bool white = item.tint.IsWhite();
    for (int y = cy0; y < cy1; ++y) {
        // What the clip cuts off at the left or top is skipped in the source as well: x0 = -5 with
        // the clip at 0 starts reading at column sx + 5.
        const uint32_t* s = img.pixels.data() +
                            static_cast<size_t>(sy + y - y0) * static_cast<size_t>(img.width) +
                            static_cast<size_t>(sx + cx0 - x0);
        uint32_t* d = Row(y) + cx0;
        // Tested before the tint, so an opaque item uses neither its source alpha nor its tint
        // here.
        if (item.opaque)
            for (int i = 0; i < n; ++i)
                d[i] = s[i] | 0xFF000000u;
        else if (white)
            BlendRowPlain(d, s, n);
        else
            BlendRow(d, s, n, item.tint);
    }
}

void SoftwareBlitter::Scaled(const DrawItem& item, int sx, int sy, int sw, int sh, int x0, int y0, int w,
                             int h) {
    int cx0 = std::max(x0, clip_.x0), cy0 = std::max(y0, clip_.y0);
    int cx1 = std::min(x0 + w, clip_.x1), cy1 = std::min(y0 + h, clip_.y1);
    if (cx0 >= cx1 || cy0 >= cy1) return;
    const Picture& pic = *item.picture;
    const RgbaImage& img = pic.image;
    const int n = cx1 - cx0;
    // Source position of each pixel's centre, 16.16: u = (x + 0.5) * sw / w - 0.5.
    const int64_t du = (static_cast<int64_t>(sw) << 16) / w, dv = (static_cast<int64_t>(sh) << 16) / h;
    const int64_t u0 = (static_cast<int64_t>(sx) << 16) + du / 2 - 32768;
    const int64_t v0 = (static_cast<int64_t>(sy) << 16) + dv / 2 - 32768;
    const int ex = sx + sw, ey = sy + sh;
    uint32_t* row = row_.data();
    // The bar shortcuts need the part to span the picture's full height or width. If both apply,
    // the column one is taken.
    const bool columnsOnly = pic.columnsUniform && sh == img.height;
    const bool rowsOnly = pic.rowsUniform && sw == img.width;
    if (columnsOnly) {
        // An upright bar: one row of samples serves every row.
        for (int i = 0; i < n; ++i)
            row[i] =
                Tinted(Sample(img, static_cast<int32_t>(u0 + du * (cx0 - x0 + i)), sy << 16, sx, sy, ex, ey),
                       item.tint);
        // The tint is already in the samples, so the rows are blended plain; BlendRow would apply
        // it a second time.
        for (int y = cy0; y < cy1; ++y)
            BlendRowPlain(Row(y) + cx0, row, n);
        return;
    }
    if (!rowsOnly) {
        // The columns' source pixels and weights, worked out once for every row.
        for (int i = 0; i < n; ++i) {
            // Counted from x0 and not from the clipped edge, so clipping does not shift the
            // samples.
            const int32_t u = static_cast<int32_t>(u0 + du * (cx0 - x0 + i));
            const int ix = u >> 16;
            columns_[static_cast<size_t>(i)] = std::clamp(ix, sx, ex - 1);
            nextColumns_[static_cast<size_t>(i)] = std::clamp(ix + 1, sx, ex - 1);
            weights_[static_cast<size_t>(i)] = (static_cast<uint32_t>(u) >> 8) & 0xFFu;
        }
    }
    const int32_t* ax = columns_.data();
    const int32_t* bx = nextColumns_.data();
    const uint32_t* fx = weights_.data();
    for (int y = cy0; y < cy1; ++y) {
        // Worked out from y - y0 instead of added up row by row, so a band that starts halfway
        // down gets the same v as one drawing from the top.
        const int32_t v = static_cast<int32_t>(v0 + dv * (y - y0));
        uint32_t* d = Row(y) + cx0;
        if (rowsOnly) {
            // A lying bar: one sample per row.
            BlendSpan(d, n, Tinted(Sample(img, sx << 16, v, sx, sy, ex, ey), item.tint));
            continue;
        }
        // Past the first or last source row both neighbours clamp to the same row, and mixing a
        // row with itself gives it back unchanged.
        const int iy = v >> 16;
        const uint32_t fy = (static_cast<uint32_t>(v) >> 8) & 0xFFu;
        const uint32_t* r0 = img.pixels.data() +
                             static_cast<size_t>(std::clamp(iy, sy, ey - 1)) * static_cast<size_t>(img.width);
        const uint32_t* r1 = img.pixels.data() + static_cast<size_t>(std::clamp(iy + 1, sy, ey - 1)) *
                                                     static_cast<size_t>(img.width);
        SampleRow(row, n, r0, r1, ax, bx, fx, fy);
        if (item.opaque)
            for (int i = 0; i < n; ++i)
                d[i] = row[i] | 0xFF000000u;
        else if (item.tint.IsWhite())
            BlendRowPlain(d, row, n);
        else
            BlendRow(d, row, n, item.tint);
    }
}

void SoftwareBlitter::Turned(const DrawItem& item, int sx, int sy, int sw, int sh) {
    // Inverse mapping: each screen pixel in the turned rectangle's bounds looks up its source point.
    const float rad = item.angle * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float cx = item.dst.x + item.dst.w * 0.5f, cy = item.dst.y + item.dst.h * 0.5f;
    const float hw = item.dst.w * 0.5f, hh = item.dst.h * 0.5f;
    // Half the size of the upright box around the turned rectangle: 100 x 20 turned by 90 degrees
    // gives ex = 10 and ey = 50.
    const float ex = std::fabs(hw * c) + std::fabs(hh * s), ey = std::fabs(hw * s) + std::fabs(hh * c);
    int x0 = std::max(static_cast<int>(std::floor(cx - ex)), clip_.x0);
    int y0 = std::max(static_cast<int>(std::floor(cy - ey)), clip_.y0);
    int x1 = std::min(static_cast<int>(std::ceil(cx + ex)), clip_.x1);
    int y1 = std::min(static_cast<int>(std::ceil(cy + ey)), clip_.y1);
    if (x0 >= x1 || y0 >= y1) return;
    const RgbaImage& img = item.picture->image;
    const float kx = static_cast<float>(sw) / item.dst.w, ky = static_cast<float>(sh) / item.dst.h;
    uint32_t* row = row_.data();
    const int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f - cy;
        for (int i = 0; i < n; ++i) {
            const float px = static_cast<float>(x0 + i) + 0.5f - cx;
            // Turn back by the angle (clockwise on screen), into the rectangle's own axes.
            const float lx = px * c + py * s, ly = -px * s + py * c;
            // Moves the origin from the centre to the rectangle's corner and scales to source
            // pixels. The half pixel comes off because whole numbers stand for pixel centres in
            // Sample.
            const float u = (lx + hw) * kx - 0.5f, v = (ly + hh) * ky - 0.5f;
            // The buffer still holds earlier samples, so a pixel outside has to be written as
            // clear, not just skipped.
            if (u < -1.0f || v < -1.0f || u > static_cast<float>(sw) || v > static_cast<float>(sh)) {
                row[i] = 0;
                continue;
            }
            // Outside the picture counts as transparent, so the turned edges stay soft.
            const int32_t fu = static_cast<int32_t>(std::floor((u + static_cast<float>(sx)) * 65536.0f));
            const int32_t fv = static_cast<int32_t>(std::floor((v + static_cast<float>(sy)) * 65536.0f));
            uint32_t p = Sample(img, fu, fv, sx, sy, sx + sw, sy + sh);
            // Full strength up to the outermost pixel centres, then down to 0 over one source
            // pixel. At u = -0.5 the edge is at most 0.5, so alpha 200 becomes 100 or less, while
            // Sample's clamping keeps the border pixel's colour.
            float edge =
                std::min({u + 1.0f, v + 1.0f, static_cast<float>(sw) - u, static_cast<float>(sh) - v, 1.0f});
            uint32_t a = static_cast<uint32_t>(static_cast<float>(p >> 24) * std::max(edge, 0.0f));
            row[i] = (a << 24) | (p & 0xFFFFFFu);
        }
        // Also right for a white tint, which leaves the samples as they are. The opaque flag is
        // not consulted, since the soft edges need blending.
        BlendRow(Row(y) + x0, row, n, item.tint);
    }
}

} // namespace bb
