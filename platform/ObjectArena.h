// Memory for one kind of object of a fixed size, handed out from chunks of many blocks side by side.
// The engine keeps its scene objects here: objects made one after another (a pool's thousands of
// balls) lie next to each other instead of wherever the heap puts them, so a frame's pass over them
// reads few pages. Freed blocks are handed out again, the last freed first; chunks go with the arena.
//
// Main thread only. Every block must be handed back before the arena goes.
#pragma once

#include <cstddef>
#include <vector>

namespace bb {

class ObjectArena {
public:
    /// Blocks of `blockSize` bytes aligned to `alignment`, `perChunk` to a chunk.
    ObjectArena(size_t blockSize, size_t alignment, size_t perChunk);
    ~ObjectArena();
    ObjectArena(const ObjectArena&) = delete;
    ObjectArena& operator=(const ObjectArena&) = delete;

    /// An unused block; a new chunk when none is left (the only time this allocates).
    void* Take();
    /// Hands a block taken from this arena back.
    void Give(void* block);

    size_t blockSize() const { return blockSize_; }
    /// Blocks handed out and not yet given back.
    size_t inUse() const { return chunks_.size() * perChunk_ - free_.size(); }

private:
    size_t blockSize_;
    size_t alignment_;
    size_t perChunk_;
    std::vector<void*> chunks_;
    std::vector<void*> free_; // the next block handed out is at the back
};

} // namespace bb
