#include "platform/ObjectArena.h"

#include <new>

#include "platform/Assert.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BB_ARENA_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BB_ARENA_POISON 1
#endif
#if defined(BB_ARENA_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace bb {

namespace {
// A block not handed out is poisoned under the address sanitizer, so a use after free is still
// caught as it would be with a block of the heap's own.
void Poison(void* p, size_t size) {
#if defined(BB_ARENA_POISON)
    __asan_poison_memory_region(p, size);
#else
    (void)p;
    (void)size;
#endif
}
void Unpoison(void* p, size_t size) {
#if defined(BB_ARENA_POISON)
    __asan_unpoison_memory_region(p, size);
#else
    (void)p;
    (void)size;
#endif
}
} // namespace

ObjectArena::ObjectArena(size_t blockSize, size_t alignment, size_t perChunk)
    : blockSize_((blockSize + alignment - 1) / alignment * alignment), alignment_(alignment),
      perChunk_(perChunk) {
    BB_ASSERT(alignment != 0 && (alignment & (alignment - 1)) == 0, "an arena's alignment is a power of two");
    BB_ASSERT(perChunk != 0, "an arena's chunk holds at least one block");
}

ObjectArena::~ObjectArena() {
    BB_ASSERT(inUse() == 0, "an arena was destroyed with blocks still handed out");
    for (void* chunk : chunks_) {
        Unpoison(chunk, blockSize_ * perChunk_);
        ::operator delete (chunk, std::align_val_t{alignment_});
    }
}

void* ObjectArena::Take() {
    if (free_.empty()) {
        auto* chunk =
            static_cast<unsigned char*>(::operator new (blockSize_* perChunk_, std::align_val_t{alignment_}));
        chunks_.push_back(chunk);
        free_.reserve(chunks_.size() * perChunk_);
        // Backwards, so that the chunk is handed out from its start on.
        for (size_t i = perChunk_; i-- > 0;)
            free_.push_back(chunk + i * blockSize_);
        Poison(chunk, blockSize_ * perChunk_);
    }
    void* block = free_.back();
    free_.pop_back();
    Unpoison(block, blockSize_);
    return block;
}

void ObjectArena::Give(void* block) {
    if (!block) return;
    Poison(block, blockSize_);
    free_.push_back(block);
}

} // namespace bb
