// Draws a DrawList with SoftwareBlitter in bands of rows side by side on a few threads, for big
// targets: a phone-sized frame full of blasts and beams is mostly pixel work, and one core could
// not keep it within a frame at 1080 x 1920, nor the frames of a resize within two.
//
// Each band draws every item of the list cut to its rows, so every pixel gets the same operations
// in the same order as with one blitter: the picture is the same to the bit. Bands are taken one
// at a time from a counter by whichever thread is free (the calling thread too), so a thread that
// the system holds back delays the frame by one band, not by its share of the frame.
//
// Small targets (a window at 540 x 960) are drawn on the calling thread alone: they take about a
// millisecond, and waking threads would only add to the process's CPU time. The threads are made
// at the first big frame and kept; a warmed-up frame allocates nothing and takes no lock other
// than the one that hands out a frame and reports it done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/render/SoftwareBlitter.h"

namespace bb {

class BandedBlitter {
public:
    /// Targets of at least this many pixels are drawn in bands.
    static constexpr long kBandedPixels = 1L << 20;

    /// `threads` drawing threads, the caller's included; 0 takes the machine's cores, up to four.
    explicit BandedBlitter(unsigned threads = 0);
    ~BandedBlitter();
    BandedBlitter(const BandedBlitter&) = delete;
    BandedBlitter& operator=(const BandedBlitter&) = delete;

    /// As SoftwareBlitter::Draw, in bands when the target is big and there is more than one thread.
    void Draw(const DrawList& list, size_t begin, size_t end, uint32_t* pixels, int pitch, int width,
              int height);

    unsigned threads() const { return threads_; }

private:
    struct Job {
        const DrawList* list = nullptr;
        size_t begin = 0, end = 0;
        uint32_t* pixels = nullptr;
        int pitch = 0, width = 0, height = 0;
        int rows = 0, bands = 0;
    };

    void Start();
    void Work(unsigned self);
    /// Draws bands until none is left; returns how many this thread drew.
    int DrawBands(unsigned self);

    unsigned threads_;
    std::vector<SoftwareBlitter> blitters_; // one per thread, for their scratch rows
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    Job job_; // written only under the mutex while no worker is drawing
    uint64_t generation_ = 0;
    unsigned active_ = 0; // workers inside DrawBands
    bool quit_ = false;
    std::atomic<int> next_{0};
    std::atomic<int> remaining_{0};
};

} // namespace bb
