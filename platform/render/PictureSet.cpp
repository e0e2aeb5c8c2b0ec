#include "platform/render/PictureSet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/Assert.h"
#include "platform/DebugLog.h"
#include "platform/FileIo.h"
#include "platform/render/ArtCacheFolder.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/ShapeRaster.h"

namespace bb {

namespace {

/// A painter that sets every pixel gets them uncleared: the background's clearing alone cost a phone
/// tens of milliseconds before the first frame.
void MakePixels(RgbaImage& image, const ArtLibrary::Entry& e) {
    if (e.paintsEveryPixel)
        image.AllocateUnset();
    else
        image.Allocate();
}
// Screen scales kept at once: the window's sizes as it is dragged back and forth.
constexpr size_t kScalesKept = 4;
// Pixels of drawn sizes painted per scale (64 MB) before falling back to scaled copies; pulses and
// shrinking blasts touch a few dozen sizes.
constexpr size_t kSizedPixels = size_t{16} << 20;
// A drawn size bigger than this (256 x 256) takes a few milliseconds to paint.
constexpr size_t kBigPixels = 65536;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A wasm build without threads aborts on std::thread.
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
// Without threads, the rest of a first size is painted between frames, this long at most a frame
// (past the picture that crosses it).
constexpr double kRestMillisecondsPerFrame = 4.0;

// Runs job(0..count-1) on up to four threads, this one included; job i and i + threads share one.
template <typename Job> void SideBySide(size_t count, const Job& job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in a wasm build without pthreads: every job runs here.
    const unsigned threads = 1;
#else
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
#endif
    auto work = [&](unsigned part) {
        for (size_t i = part; i < count; i += threads)
            job(i);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work, t);
    work(0);
    for (std::thread& t : pool)
        t.join();
}

// The painting of a new size in the background gives way to the frames that go on meanwhile: at
// the same priority, under load, its threads took the cores the frame's bands were waiting for.
// Threads it starts inherit the lower priority. Per thread on Linux; elsewhere nothing.
void LowerPriority() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

uint64_t SizedKey(size_t entry, int w, int h) {
    return (static_cast<uint64_t>(entry) << 32) | (static_cast<uint64_t>(w) << 16) | static_cast<uint64_t>(h);
}
} // namespace

struct PictureSet::Scale {
    Viewport screen; ///< the screen the pictures are painted for: their scales
    std::vector<std::unique_ptr<Picture>> owned;
    std::unordered_map<const Sprite*, const Picture*> bySprite;
    std::unordered_map<uint64_t, const Picture*> sized;
    size_t sizedPixels = 0;
    // Sprites the scene made at run time with another size than their art's (a blast's glow).
    struct RunTime {
        const Sprite* sprite;
        size_t entry;
        float width, height; // in the art's units
        const Picture* picture;
    };
    std::vector<RunTime> runTime;
};

PictureSet::PictureSet(const ArtLibrary& art, DebugLog& log) : art_(art), log_(log) {
    discs_.resize(257);
}

PictureSet::~PictureSet() {
    if (worker_.joinable()) worker_.join();
    if (restWorker_.joinable()) restWorker_.join();
}

PictureSet::Scale& PictureSet::Current() {
    return *current_;
}

void PictureSet::Rebuild(const Viewport& viewport) {
    if (pending_ && !ready_) {
        wanted_ = viewport;
        hasWanted_ = true;
        return;
    }
    hasWanted_ = false;
    if (worker_.joinable()) {
        if (!ready_) ++holds_;
        worker_.join();
    }
    if (pending_) Adopt(std::move(pending_));
    if (partial_ && !restDone_) ++holds_;
    FinishRest();
    for (auto& s : scales_) {
        if (s->screen.pixelsPerUnit == viewport.pixelsPerUnit &&
            s->screen.canvasScale == viewport.canvasScale) {
            current_ = s.get();
            return;
        }
    }
    auto scale = std::make_unique<Scale>();
    scale->screen = viewport;
    const std::vector<ArtLibrary::Entry>& entries = art_.entries();
    scale->owned.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const ArtLibrary::Entry& e = entries[i];
        float k = e.space == ArtSpace::World ? viewport.pixelsPerUnit : viewport.canvasScale;
        int w = std::clamp(static_cast<int>(std::lround(e.sprite->size.x * k)), 2, 2048);
        int h = std::clamp(static_cast<int>(std::lround(e.sprite->size.y * k)), 2, 2048);
        scale->owned[i] = std::make_unique<Picture>();
        scale->owned[i]->image = RgbaImage::Sized(w, h);
    }
    if (background_ && !current_) {
        // A window's first size: the art kept by an earlier start, or the art painted as the frames
        // ask for it and the rest behind them (between frames, without threads). A store still
        // reading does not hold the first frame up: what arrives later is taken for the rest.
        bool keep = store_ != nullptr;
        const bool awaited = keep && !store_->Arrived(viewport);
        if (keep && !awaited) {
            const ArtStore::Read read = LoadKept(viewport, scale->owned);
            if (read == ArtStore::Read::Loaded) {
                Taken(*scale);
                Adopt(std::move(scale));
                return;
            }
            if (read == ArtStore::Read::Refused) keep = false; // painted, not kept there
        }
        AdoptUnpainted(std::move(scale), keep);
        restAwaited_ = awaited;
        return;
    }
    // Without threads a later size is painted at once.
    if (background_ && kThreads && current_) {
        // Frames go on with the last size's pictures, drawn scaled, until these are ready.
        // The effects' drawn sizes and run-time sprites of the last size are painted at this one
        // on the worker too: painting them in the first frames at the new size (a 560-pixel glow
        // takes milliseconds) made those frames the longest of a resize.
        const float ratio = viewport.pixelsPerUnit / current_->screen.pixelsPerUnit;
        for (const auto& [key, picture] : current_->sized) {
            (void)picture;
            // A step stands for drawn sizes up to half a step either side; at the new scale those
            // may round to the step on either side of the middle one.
            const size_t entry = static_cast<size_t>(key >> 32);
            const float w0 = static_cast<float>((key >> 16) & 0xffffu),
                        h0 = static_cast<float>(key & 0xffffu);
            for (float side : {-0.45f, 0.0f, 0.45f}) {
                const float w1 = (w0 + side * std::max(1.0f, w0 * 0.03f)) * ratio;
                const float h1 = (h0 + side * std::max(1.0f, h0 * 0.03f)) * ratio;
                const int w = SizeStep(w1), h = SizeStep(h1);
                if (w >= 2 && h >= 2 && w <= 2048 && h <= 2048)
                    scale->sized.emplace(SizedKey(entry, w, h), nullptr);
            }
        }
        for (const Scale::RunTime& r : current_->runTime)
            scale->runTime.push_back({r.sprite, r.entry, r.width, r.height, nullptr});
        pending_ = std::move(scale);
        ready_ = false;
        worker_ = std::thread([this] {
            LowerPriority();
            Fill(*pending_);
            PaintCarried(*pending_);
            ready_ = true;
        });
        return;
    }
    Fill(*scale);
    Adopt(std::move(scale));
}

void PictureSet::SetCacheFolder(const std::string& folder) {
    if (folder.empty())
        store_.reset();
    else
        store_ = std::make_unique<ArtCacheFolder>(folder, art_);
}

ArtStore::Read PictureSet::LoadKept(const Viewport& screen, std::vector<std::unique_ptr<Picture>>& pictures) {
    std::string why;
    const ArtStore::Read read = store_->Load(screen, pictures, why);
    if (read == ArtStore::Read::Damaged)
        log_.Warning("The art cache " + store_->Name(screen) + " is damaged" +
                     (why.empty() ? "" : " (" + why + ")") + "; the art is painted again");
    if (read == ArtStore::Read::Refused)
        log_.Warning("The art cache " + store_->Name(screen) + " cannot be read (" + why +
                     "); the art is painted and not kept there");
    // An entry read part way leaves pixels behind: they go, and the painters make them anew.
    if (read == ArtStore::Read::Damaged)
        for (auto& p : pictures)
            p->image.pixels.clear();
    return read;
}

void PictureSet::Taken(Scale& scale) {
    for (auto& p : scale.owned)
        p->Seal();
    taken_ += scale.owned.size();
}

void PictureSet::Fill(Scale& scale) {
    if (!store_) {
        PaintAll(scale);
        return;
    }
    // A store still reading this size's entry is not waited for: the size is painted now.
    const ArtStore::Read read =
        store_->Arrived(scale.screen) ? LoadKept(scale.screen, scale.owned) : ArtStore::Read::Missing;
    if (read == ArtStore::Read::Loaded) {
        Taken(scale);
        return;
    }
    PaintAll(scale);
    // An entry that is not one the store can read is left as it is.
    if (read == ArtStore::Read::Refused) return;
    std::vector<const Picture*> pictures;
    for (const auto& p : scale.owned)
        pictures.push_back(p.get());
    store_->Save(scale.screen, pictures);
}

void PictureSet::AdoptUnpainted(std::unique_ptr<Scale> scale, bool keep) {
    const size_t n = art_.entries().size();
    entryState_ = std::make_unique<std::atomic<uint8_t>[]>(n);
    for (size_t i = 0; i < n; ++i)
        entryState_[i].store(0, std::memory_order_relaxed);
    // The worker keeps these, not the scale's list, which grows in the frames meanwhile.
    restPictures_.clear();
    for (size_t i = 0; i < n; ++i)
        restPictures_.push_back(scale->owned[i].get());
    restKept_ = keep;
    restAwaited_ = false;
    restOrder_.clear();
    for (size_t i = 0; i < n; ++i)
        restOrder_.push_back(i);
    std::sort(restOrder_.begin(), restOrder_.end(), [&](size_t a, size_t b) {
        return restPictures_[a]->image.area() > restPictures_[b]->image.area();
    });
    restNext_ = 0;
    restStarted_ = false;
    firstFrameDrawn_ = false;
    restDone_ = false;
    Adopt(std::move(scale));
    partial_ = current_;
}

void PictureSet::EnsurePainted(size_t entry) {
    std::atomic<uint8_t>& state = entryState_[entry];
    uint8_t expected = 0;
    if (state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
        Picture& p = *restPictures_[entry];
        const ArtLibrary::Entry& e = art_.entries()[entry];
        MakePixels(p.image, e);
        if (e.paintRows) {
            // A frame waits for it (the background of the first screen): in bands side by side.
            constexpr int kBands = 4;
            const int h = p.image.height;
            SideBySide(kBands, [&](size_t band) {
                const int b = static_cast<int>(band);
                e.paintRows(p.image, h * b / kBands, h * (b + 1) / kBands);
            });
        } else {
            e.paint(p.image);
        }
        p.Seal();
        ++paints_;
        state.store(2, std::memory_order_release);
        return;
    }
    // A worker has it: it is one picture, so the wait is short.
    while (state.load(std::memory_order_acquire) != 2)
        std::this_thread::yield();
}

void PictureSet::PaintRest() {
    const std::vector<ArtLibrary::Entry>& entries = art_.entries();
    std::vector<size_t> order;
    for (size_t i : restOrder_)
        if (entryState_[i].load(std::memory_order_acquire) == 0) order.push_back(i);
    SideBySide(order.size(), [&](size_t i) {
        std::atomic<uint8_t>& state = entryState_[order[i]];
        uint8_t expected = 0;
        if (!state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) return; // a frame took it
        Picture& p = *restPictures_[order[i]];
        MakePixels(p.image, entries[order[i]]);
        entries[order[i]].paint(p.image);
        p.Seal();
        ++paints_;
        state.store(2, std::memory_order_release);
    });
    // A frame may still be painting the last of its own.
    for (size_t i = 0; i < entries.size(); ++i)
        while (entryState_[i].load(std::memory_order_acquire) != 2)
            std::this_thread::yield();
    if (restKept_) {
        std::vector<const Picture*> pictures(restPictures_.begin(), restPictures_.end());
        store_->Save(partial_->screen, pictures);
    }
    restDone_ = true;
}

void PictureSet::PaintRestBetweenFrames() {
    const auto start = std::chrono::steady_clock::now();
    while (restNext_ < restOrder_.size()) {
        EnsurePainted(restOrder_[restNext_++]);
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >=
            kRestMillisecondsPerFrame)
            return;
    }
    FinishRest();
}

void PictureSet::TakeArrived() {
    restAwaited_ = false;
    std::vector<std::unique_ptr<Picture>> arrived;
    for (const Picture* p : restPictures_) {
        arrived.push_back(std::make_unique<Picture>());
        arrived.back()->image = RgbaImage::Sized(p->image.width, p->image.height);
    }
    const ArtStore::Read read = LoadKept(partial_->screen, arrived);
    if (read == ArtStore::Read::Refused) restKept_ = false;
    if (read != ArtStore::Read::Loaded) return;
    // The pictures the frames painted meanwhile are the same; the rest is taken, not painted.
    for (size_t i = 0; i < restPictures_.size(); ++i) {
        std::atomic<uint8_t>& state = entryState_[i];
        uint8_t expected = 0;
        if (!state.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) continue;
        Picture& p = *restPictures_[i];
        p.image.pixels.swap(arrived[i]->image.pixels);
        p.Seal();
        ++taken_;
        state.store(2, std::memory_order_release);
    }
    restKept_ = false;
    // Without a worker painting the rest, nothing is left to paint.
    if (!restStarted_ || !kThreads) FinishRest();
}

void PictureSet::FinishRest() {
    if (!partial_) return;
    if (!restStarted_) {
        // Asked for before the second frame (a resize, the end): painted here.
        restStarted_ = true;
        PaintRest();
    }
    if (restWorker_.joinable()) restWorker_.join();
    partial_ = nullptr;
    entryState_.reset();
    restPictures_.clear();
}

float PictureSet::pixelsPerUnit() const {
    return current_ ? current_->screen.pixelsPerUnit : 0.0f;
}

int PictureSet::SizeStep(float pixels) {
    float step = std::max(1.0f, pixels * 0.03f);
    return static_cast<int>(std::lround(std::round(pixels / step) * step));
}

void PictureSet::PaintCarried(Scale& scale) {
    // The pictures are made here and painted side by side below, the biggest first.
    std::vector<std::pair<Picture*, size_t>> jobs;
    auto make = [&](size_t entry, int w, int h) {
        auto p = std::make_unique<Picture>();
        p->image = RgbaImage(std::clamp(w, 2, 2048), std::clamp(h, 2, 2048));
        jobs.emplace_back(p.get(), entry);
        scale.owned.push_back(std::move(p));
        return scale.owned.back().get();
    };
    for (auto& [key, picture] : scale.sized) {
        const int w = static_cast<int>((key >> 16) & 0xffffu), h = static_cast<int>(key & 0xffffu);
        const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
        if (scale.sizedPixels + pixels > kSizedPixels) continue;
        picture = make(static_cast<size_t>(key >> 32), w, h);
        scale.sizedPixels += pixels;
    }
    // Sizes over the budget stay unpainted: the frames paint or scale them as before.
    for (auto it = scale.sized.begin(); it != scale.sized.end();)
        it = it->second ? std::next(it) : scale.sized.erase(it);
    const std::vector<ArtLibrary::Entry>& entries = art_.entries();
    for (Scale::RunTime& r : scale.runTime) {
        const float k =
            entries[r.entry].space == ArtSpace::World ? scale.screen.pixelsPerUnit : scale.screen.canvasScale;
        r.picture = make(r.entry, static_cast<int>(std::lround(r.width * k)),
                         static_cast<int>(std::lround(r.height * k)));
    }
    std::sort(jobs.begin(), jobs.end(), [](const auto& x, const auto& y) {
        return x.first->image.pixels.size() > y.first->image.pixels.size();
    });
    SideBySide(jobs.size(), [&](size_t i) {
        entries[jobs[i].second].paint(jobs[i].first->image);
        jobs[i].first->Seal();
    });
    paints_ += jobs.size();
    sizedPaints_ += jobs.size();
}

void PictureSet::Adopt(std::unique_ptr<Scale> scale) {
    const std::vector<ArtLibrary::Entry>& entries = art_.entries();
    for (size_t i = 0; i < entries.size(); ++i)
        scale->bySprite[entries[i].sprite] = scale->owned[i].get();
    for (const Scale::RunTime& r : scale->runTime)
        if (r.picture) scale->bySprite[r.sprite] = r.picture;
    current_ = scale.get();
    scales_.push_back(std::move(scale));
    // The oldest goes; the one just made is the last.
    if (scales_.size() > kScalesKept) scales_.erase(scales_.begin());
}

bool PictureSet::Poll() {
    bigSizedThisFrame_ = 0;
    if (partial_ && restAwaited_ && store_->Arrived(partial_->screen)) TakeArrived();
    if (partial_) {
        // The first frame paints what it shows; from the second on the rest is painted behind.
        if (!firstFrameDrawn_) {
            firstFrameDrawn_ = true;
        } else if (!kThreads) {
            PaintRestBetweenFrames();
        } else if (!restStarted_) {
            restStarted_ = true;
            restWorker_ = std::thread([this] {
                LowerPriority();
                PaintRest();
            });
        } else if (restDone_) {
            FinishRest();
        }
    }
    if (!pending_ || !ready_) return false;
    Adopt();
    return true;
}

void PictureSet::Adopt() {
    worker_.join();
    Adopt(std::move(pending_));
    if (!hasWanted_) return;
    // Usually a kept scale, or another painting on the worker; never painted in this frame.
    hasWanted_ = false;
    Rebuild(wanted_);
}

void PictureSet::PaintAll(Scale& scale) {
    const std::vector<ArtLibrary::Entry>& entries = art_.entries();
    // Painters only write their own image, so they run side by side; the biggest first, so the
    // threads finish together.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return scale.owned[a]->image.area() > scale.owned[b]->image.area();
    });
    SideBySide(order.size(), [&](size_t i) {
        Picture& p = *scale.owned[order[i]];
        MakePixels(p.image, entries[order[i]]);
        entries[order[i]].paint(p.image);
        p.Seal();
    });
    paints_ += entries.size();
}

const Picture* PictureSet::Paint(Scale& scale, size_t entry, int width, int height) {
    auto p = std::make_unique<Picture>();
    p->image = RgbaImage::Sized(std::clamp(width, 2, 2048), std::clamp(height, 2, 2048));
    MakePixels(p->image, art_.entries()[entry]);
    art_.entries()[entry].paint(p->image);
    p->Seal();
    ++paints_;
    ++sizedPaints_;
    scale.owned.push_back(std::move(p));
    return scale.owned.back().get();
}

const Picture* PictureSet::Get(const Sprite* sprite) {
    if (!sprite || !current_) return nullptr;
    Scale& s = Current();
    auto it = s.bySprite.find(sprite);
    if (it != s.bySprite.end()) return Painted(s, it->second);
    // A sprite object the scene made at run time: its art by name, at its own size.
    const std::vector<ArtLibrary::Entry>& entries = art_.entries();
    const Picture* found = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ArtLibrary::Entry& e = entries[i];
        if (e.sprite->name != sprite->name) continue;
        if (e.sprite->size.x == sprite->size.x && e.sprite->size.y == sprite->size.y) {
            found = Painted(s, s.bySprite[e.sprite]);
        } else {
            float k = e.space == ArtSpace::World ? s.screen.pixelsPerUnit : s.screen.canvasScale;
            found = Paint(s, i, static_cast<int>(std::lround(sprite->size.x * k)),
                          static_cast<int>(std::lround(sprite->size.y * k)));
            s.runTime.push_back({sprite, i, sprite->size.x, sprite->size.y, found});
        }
        break;
    }
    // Remembered, so the line comes once per sprite and not once per frame.
    s.bySprite[sprite] = found;
    if (!found) {
        log_.Error("No art for sprite : " + sprite->name);
        BB_ASSERT(false, "a sprite names art the library does not have");
    }
    return found;
}

const Picture* PictureSet::Painted(const Scale& scale, const Picture* picture) {
    if (&scale != partial_ || !picture) return picture;
    for (size_t i = 0; i < restPictures_.size(); ++i) {
        if (restPictures_[i] == picture) {
            EnsurePainted(i);
            break;
        }
    }
    return picture;
}

size_t PictureSet::EntryOf(const Sprite* sprite) {
    auto it = entryOf_.find(sprite);
    if (it != entryOf_.end()) return it->second;
    size_t found = kNoEntry;
    const std::vector<ArtLibrary::Entry>& entries = art_.entries();
    for (size_t i = 0; i < entries.size() && found == kNoEntry; ++i) {
        if (entries[i].sprite->name == sprite->name) found = i;
    }
    entryOf_.emplace(sprite, found);
    return found;
}

const Picture* PictureSet::GetSized(const Sprite* sprite, int width, int height, bool paint) {
    if (!sprite || !current_ || width < 2 || height < 2 || width > 2048 || height > 2048) return nullptr;
    const size_t entry = EntryOf(sprite);
    if (entry == kNoEntry) return nullptr;
    Scale& s = Current();
    const uint64_t key = SizedKey(entry, width, height);
    auto it = s.sized.find(key);
    if (it != s.sized.end()) return it->second;
    if (!paint) return nullptr;
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (s.sizedPixels + pixels > kSizedPixels) return nullptr;
    // One big new size a frame: a burst of them (the first blasts, the first frame after a resize)
    // is drawn scaled for a few frames rather than stall one. Small ones cost next to nothing.
    const bool big = pixels > kBigPixels;
    if (big && bigSizedThisFrame_ >= 1) return nullptr;
    if (big) ++bigSizedThisFrame_;
    const Picture* p = Paint(s, entry, width, height);
    s.sized.emplace(key, p);
    s.sizedPixels += pixels;
    return p;
}

const Picture* PictureSet::Disc(int radius) {
    radius = std::clamp(radius, 1, 256);
    std::unique_ptr<Picture>& slot = discs_[static_cast<size_t>(radius)];
    if (!slot) {
        slot = std::make_unique<Picture>();
        slot->image = RgbaImage(radius * 2, radius * 2);
        float r = static_cast<float>(radius);
        ShapeRaster(slot->image).Circle({r, r}, r, Color::White());
        slot->Seal();
    }
    return slot.get();
}

} // namespace bb
