/*
 * Splits a big frame into bands of rows that the caller and the workers claim from a shared
 * counter. Draw sets up the job under the mutex, raises the generation and wakes the workers; each
 * thread subtracts the bands it finished, and Draw returns when none remain. Bands are drawn
 * without the lock, so the job must stay unchanged while a worker is active.
 */
#include "platform/render/BandedBlitter.h"

#include <algorithm>

namespace bb {

namespace {
unsigned DefaultThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // No threads in a wasm build without pthreads.
    return 1;
#else
    // The core count may be reported as 0 when unknown; the clamp turns that into one thread.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
#endif
}
} // namespace

BandedBlitter::BandedBlitter(unsigned threads) : threads_(threads == 0 ? DefaultThreads() : threads) {
    blitters_.resize(threads_);
}

BandedBlitter::~BandedBlitter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

void BandedBlitter::Start() {
    workers_.reserve(threads_ - 1);
    // Index 0 belongs to the calling thread, so workers start at 1 and each has a blitter of its
    // own.
    for (unsigned t = 1; t < threads_; ++t)
        workers_.emplace_back([this, t] { Work(t); });
}

void BandedBlitter::Draw(const DrawList& list, size_t begin, size_t end, uint32_t* pixels, int pitch,
                         int width, int height) {
    if (threads_ < 2 || static_cast<long>(width) * height < kBandedPixels) {
        blitters_[0].Draw(list, begin, end, pixels, pitch, width, height);
        return;
    }
    if (workers_.empty()) Start();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A worker still leaving the last frame's (it woke after the bands were gone) reads the job.
        done_.wait(lock, [this] { return active_ == 0; });
        // Eight bands a thread: small enough that a held-back thread costs little, big enough that
        // walking the list once a band stays cheap.
        const int bands = std::min(height, static_cast<int>(threads_) * 8);
        job_ = {&list, begin, end, pixels, pitch, width, height, (height + bands - 1) / bands, 0};
        // Counted again because rows were rounded up: 801 rows on four threads ask for 32 bands,
        // get 26 rows each, and need only 31 bands, the last with 21 rows.
        job_.bands = (height + job_.rows - 1) / job_.rows;
        next_.store(0);
        remaining_.store(job_.bands);
        ++generation_;
    }
    wake_.notify_all();
    if (const int drawn = DrawBands(0); drawn > 0) remaining_.fetch_sub(drawn);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return remaining_.load() == 0; });
}

int BandedBlitter::DrawBands(unsigned self) {
    const Job& j = job_;
    int drawn = 0;
    // Each thread steps the counter past the end once before it stops. That is why Draw resets it
    // only when no worker is active: a late step would swallow a band of the new frame.
    for (int band = next_.fetch_add(1); band < j.bands; band = next_.fetch_add(1)) {
        const int top = band * j.rows;
        blitters_[self].Draw(*j.list, j.begin, j.end, j.pixels, j.pitch, j.width, j.height, top,
                             std::min(top + j.rows, j.height));
        ++drawn;
    }
    return drawn;
}

void BandedBlitter::Work(unsigned self) {
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing generations lets a worker that was busy during the wake-up still notice
            // the new frame.
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
            ++active_;
        }
        const int drawn = DrawBands(self);
        bool last = false;
        // fetch_sub returns the value before subtracting, so equality means this thread finished
        // the last bands.
        if (drawn > 0) last = remaining_.fetch_sub(drawn) == drawn;
        std::lock_guard<std::mutex> lock(mutex_);
        --active_;
        if (last || active_ == 0) done_.notify_all();
    }
}

} // namespace bb
