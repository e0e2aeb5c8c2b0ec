// The art as pictures in memory, for every backend: each sprite of the ArtLibrary painted at its
// screen size, plus anti-aliased discs by whole-pixel radius for rounded corners and particles.
//
// Painted once per screen scale and kept: a window that goes back to a size it had reuses what was
// painted for it, and a new size is painted on worker threads, one painter each, so a resize does
// not stall a frame for long. A sprite object made at run time with the name of an art entry but
// another natural size (an effect drawn bigger than its art) is painted at its own size on first
// use, so it is never drawn scaled up.
//
// Painted art can be kept for the next start (an ArtStore: the data folder's files, the browser's
// IndexedDB). A window's first scale with nothing kept is not painted before the first frame: each picture a
// frame asks for is painted then, on the spot (the first screen's art), and the rest on worker threads from
// the second frame on (between frames in a build without threads, the page), after which the file is written.
// A frame that asks for a picture a worker is painting waits for it, so every frame shows the same pictures
// as if all had been painted first. A store that is still reading when the first scale is asked for (the
// page's) does not hold the frames up: its pictures are painted as above, and when the entry arrives it is
// taken for every picture not painted yet.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/render/ArtStore.h"
#include "platform/render/Picture.h"
#include "platform/render/Viewport.h"

namespace bb {

class ArtLibrary;
class DebugLog;
struct Sprite;

class PictureSet {
public:
    PictureSet(const ArtLibrary& art, DebugLog& log);
    ~PictureSet();
    PictureSet(const PictureSet&) = delete;
    PictureSet& operator=(const PictureSet&) = delete;

    /// Keeps the art of every new scale in `folder` (created if needed) and reads it from there at
    /// the next start; a damaged file there is ignored with one line in the log. Empty: no files.
    void SetCacheFolder(const std::string& folder);
    /// Keeps the art of every new scale in `store` (none: nothing kept). Set before the first Rebuild.
    void SetStore(std::unique_ptr<ArtStore> store) { store_ = std::move(store); }
    /// Makes the pictures of this screen scale current, painting them if this scale is new. With
    /// background painting on and pictures of another scale at hand, a new scale is painted on a
    /// worker thread and the old pictures stay current until Poll takes the new ones. A scale asked
    /// for while another is being painted waits for that one (only the latest is kept), so a drag
    /// of the window's edge, a new size every frame, never holds a frame for a painting.
    void Rebuild(const Viewport& viewport);
    /// Paints new scales in the background (a window being resized) instead of at once (headless
    /// runs and screenshots, whose every frame must be the finished one). Set before the first
    /// Rebuild, it lets the first scale's art be painted as the frames ask for it (see above).
    void SetPaintInBackground(bool on) { background_ = on; }
    /// Starts a frame: takes a scale painted in the background once it is ready (true when the
    /// pictures changed) and allows one big new drawn size to be painted.
    bool Poll();
    /// Pixels per world unit of the pictures in use (the last size's while a new one is painted).
    float pixelsPerUnit() const;
    /// True while a new scale is being painted.
    bool painting() const { return pending_ != nullptr; }
    /// True once a new scale is painted and waits for the next frame to take it.
    bool ready() const { return pending_ != nullptr && ready_; }
    /// True while the first scale's art is still being painted behind the frames.
    bool paintingRest() const { return partial_ != nullptr; }
    /// The picture of a sprite, or null when the library has no art of that name. An unknown name
    /// is logged once per sprite ("No art for sprite : " and the name), in every build: the sprite
    /// is then drawn as a flat block, and a misspelt name would otherwise pass unseen.
    const Picture* Get(const Sprite* sprite);
    /// The art of a sprite painted at `width` x `height` pixels (first use paints it, unless `paint`
    /// is false), or null when it has no art, that size is not painted and may not be, too many
    /// sizes have been painted already, or it is big and this frame has painted a big one.
    const Picture* GetSized(const Sprite* sprite, int width, int height, bool paint = true);
    /// The drawn size, in pixels, that `pixels` is painted at: steps of about 3 %, so a pulse or a
    /// shrinking blast touches a few dozen sizes, not one per frame.
    static int SizeStep(float pixels);
    /// A white disc of `radius` pixels (1..256), made on first use.
    const Picture* Disc(int radius);

    /// How many pictures have been painted since the start, for tests and benchmarks.
    uint64_t paints() const { return paints_; }
    /// Of those, the pictures of sprites at a drawn size or a run-time size other than their art's
    /// (painted on first use, never kept).
    uint64_t sizedPaints() const { return sizedPaints_; }
    /// How many pictures of the art have been taken from the store since the start.
    uint64_t taken() const { return taken_; }
    /// How many times a frame has been held for a painting: a new scale asked for while the last
    /// one was painted and waited for, or the first scale's rest finished before another could be
    /// taken. Frames are meant to go on with the art at hand instead; the window's frame report
    /// counts the frames held. A picture a frame needs and a worker is painting is not counted: the
    /// frame has nothing else to draw it with.
    uint64_t holds() const { return holds_; }

private:
    struct Scale;
    Scale& Current();
    const Picture* Paint(Scale& scale, size_t entry, int width, int height);
    /// The index of a sprite's art entry, by name, remembered per sprite object.
    size_t EntryOf(const Sprite* sprite);
    static constexpr size_t kNoEntry = static_cast<size_t>(-1);

    void PaintAll(Scale& scale);
    /// Reads the scale's pictures from the cache folder or paints them (and writes the file).
    void Fill(Scale& scale);
    /// Paints the drawn sizes and run-time sprites carried over from the last scale (worker side).
    void PaintCarried(Scale& scale);
    void Adopt(std::unique_ptr<Scale> scale);
    /// Takes a finished background painting, and starts the scale that waited for it.
    void Adopt();
    /// Takes a first scale whose art is painted on demand and, after the first frame, behind it.
    void AdoptUnpainted(std::unique_ptr<Scale> scale, bool keep);
    /// The picture of entry `entry` of the scale being painted behind the frames, painted now if
    /// no one has yet, or once the worker painting it is done.
    void EnsurePainted(size_t entry);
    /// Worker side: paints every entry no frame has taken, then writes the file.
    void PaintRest();
    /// Without threads: paints some of the rest on this thread, a few milliseconds' worth.
    void PaintRestBetweenFrames();
    /// The store's late entry for the first scale, taken for every picture not painted yet.
    void TakeArrived();
    /// Waits for the rest of the first scale.
    void FinishRest();
    /// Reads `pictures` of `screen` from the store, or leaves them cleared for the painters (and
    /// says so in the log when the entry was damaged or could not be read).
    ArtStore::Read LoadKept(const Viewport& screen, std::vector<std::unique_ptr<Picture>>& pictures);
    /// Seals a scale's pictures read from the store and counts them.
    void Taken(Scale& scale);
    /// `picture` of `scale`, painted first if it is an entry of the scale still being painted.
    const Picture* Painted(const Scale& scale, const Picture* picture);

    const ArtLibrary& art_;
    std::unique_ptr<ArtStore> store_;
    DebugLog& log_;
    std::vector<std::unique_ptr<Scale>> scales_;
    Scale* current_ = nullptr;
    std::vector<std::unique_ptr<Picture>> discs_;
    std::unordered_map<const Sprite*, size_t> entryOf_;
    std::atomic<uint64_t> paints_{0};
    std::atomic<uint64_t> sizedPaints_{0};
    uint64_t taken_ = 0;
    uint64_t holds_ = 0;
    bool background_ = false;
    int bigSizedThisFrame_ = 0;
    std::unique_ptr<Scale> pending_;
    std::atomic<bool> ready_{false};
    /// The latest scale asked for while another was being painted.
    Viewport wanted_{};
    bool hasWanted_ = false;
    std::thread worker_;
    // The first scale while its art is painted as asked for and behind the frames: per entry 0 not
    // painted, 1 being painted, 2 painted.
    Scale* partial_ = nullptr;
    std::unique_ptr<std::atomic<uint8_t>[]> entryState_;
    std::vector<Picture*> restPictures_;
    std::vector<size_t> restOrder_; // the biggest first
    size_t restNext_ = 0;
    bool restKept_ = false;    // the rest is written to the store once painted
    bool restAwaited_ = false; // the store is still reading the first scale's entry
    bool firstFrameDrawn_ = false;
    bool restStarted_ = false;
    std::atomic<bool> restDone_{false};
    std::thread restWorker_;
};

} // namespace bb
