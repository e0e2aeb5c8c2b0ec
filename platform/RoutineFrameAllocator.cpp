// Recycling memory for routine frames. Frames are binned by size in 64-byte classes; a freed frame
// goes on its class's free list and is handed out again, so a warmed-up game starts routines
// without touching the heap. Main thread only, like every routine: the free lists have no lock, so
// a checking build stops at a frame made or freed on any other thread.
#include <array>
#include <cstdlib>
#include <new>
#include <thread>

#include "platform/Assert.h"
#include "platform/Coroutine.h"

namespace bb {

namespace {
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64; // frames up to 4 KiB are recycled, larger ones use the heap

struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, kClasses>& FreeLists() {
    static std::array<FreeNode*, kClasses> lists{};
    return lists;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes;
}

/// Whether the caller is the thread that made the first frame (which becomes the routines' thread).
bool OnRoutineThread() {
    static const std::thread::id owner = std::this_thread::get_id();
    return std::this_thread::get_id() == owner;
}
} // namespace

void* AllocateRoutineFrame(std::size_t size) {
    BB_ASSERT(OnRoutineThread(), "a routine was started off the routines' thread");
    std::size_t c = ClassOf(size);
    if (c < kClasses) {
        FreeNode*& head = FreeLists()[c];
        if (head) {
            FreeNode* node = head;
            head = node->next;
            return node;
        }
        return ::operator new(c* kClassBytes);
    }
    return ::operator new(size);
}

void FreeRoutineFrame(void* frame, std::size_t size) {
    BB_ASSERT(OnRoutineThread(), "a routine was freed off the routines' thread");
    std::size_t c = ClassOf(size);
    if (c < kClasses) {
        auto* node = static_cast<FreeNode*>(frame);
        node->next = FreeLists()[c];
        FreeLists()[c] = node;
        return;
    }
    ::operator delete(frame);
}

} // namespace bb
