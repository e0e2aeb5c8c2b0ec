/*
 * Keeps two lists: copies_ grows only at the back, so an index into it stays good, while free_ is
 * a queue read from freeHead_ on. Take draws from the front, places the copy and switches it on;
 * switching it off reaches PooledObject, which appends it at the back. The flags taken and
 * listedFree on each copy keep it from being queued twice. Setup has to run first, since without a
 * factory no copy can be made.
 */
#include "platform/ObjectPool.h"

#include <algorithm>

#include "platform/Engine.h"

namespace bb {

void ObjectPool::Setup(Factory factory, size_t initialSize, bool canGrow) {
    factory_ = std::move(factory);
    canGrow_ = canGrow;
    copies_.reserve(initialSize * 2 + 8);
    free_.reserve(initialSize * 2 + 8);
    PooledObject* pooled = nullptr;
    for (size_t i = 0; i < initialSize; ++i) {
        if (GameObject* copy = MakeCopy(pooled)) PushFree(copy, pooled);
    }
}

void ObjectPool::PushFree(GameObject* copy) {
    PushFree(copy, copy->GetComponent<PooledObject>());
}

void ObjectPool::PushFree(GameObject* copy, PooledObject* pooled) {
    if (pooled) {
        // A second entry for the same copy would let it be handed out twice.
        if (pooled->listedFree) return;
        pooled->listedFree = true;
    }
    free_.push_back(copy);
}

void ObjectPool::CompactFree() {
    // With 5 entries, a head of 2 waits (4 < 5); a head of 3 erases three and moves the remaining
    // two.
    if (freeHead_ * 2 < free_.size()) return;
    free_.erase(free_.begin(), free_.begin() + static_cast<std::ptrdiff_t>(freeHead_));
    freeHead_ = 0;
}

GameObject* ObjectPool::MakeCopy(PooledObject*& pooled) {
    pooled = nullptr;
    if (!factory_) return nullptr;
    GameObject* copy = factory_(engine(), gameObject());
    if (!copy) return nullptr;
    // The copy is left unlisted here: Setup and Grow queue it, while Take uses it at once.
    copy->SetActive(false);
    pooled = copy->AddComponent<PooledObject>(*this);
    copies_.push_back(copy);
    // The free list holds at most twice the copies (a used-up front under half the list, see
    // CompactFree): room for that now, so handing copies back never allocates in play.
    if (free_.capacity() < 2 * copies_.size())
        free_.reserve(std::max(2 * copies_.size(), 2 * free_.capacity()));
    return copy;
}

GameObject* ObjectPool::Take(Vec3 position, float rotationDegrees) {
    GameObject* copy = nullptr;
    PooledObject* pooled = nullptr;
    // Oldest free copy first, so copies take turns.
    while (freeHead_ < free_.size() && !copy) {
        GameObject* candidate = free_[freeHead_++];
        // A destroyed copy loses its queue entry here but keeps its place in copies_, so later
        // indices don't shift.
        if (candidate->destroyed()) continue;
        pooled = candidate->GetComponent<PooledObject>();
        if (pooled) pooled->listedFree = false;
        if (!candidate->activeSelf()) copy = candidate;
    }
    CompactFree();
    if (!copy && canGrow_) copy = MakeCopy(pooled);
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotationDegrees);
    // Set before activation, because a switch-off is ignored while taken is false.
    if (pooled) pooled->taken = true;
    copy->SetActive(true);
    return copy;
}

void ObjectPool::FreeOrder(std::vector<uint32_t>& out) const {
    out.clear();
    for (size_t k = freeHead_; k < free_.size(); ++k) {
        const int64_t i = IndexOf(free_[k]);
        if (i >= 0) out.push_back(static_cast<uint32_t>(i));
    }
}

void ObjectPool::Grow(size_t size) {
    PooledObject* pooled = nullptr;
    while (copies_.size() < size) {
        GameObject* copy = MakeCopy(pooled);
        // Without this exit a factory that yields null would loop forever, as copies_ would stop
        // growing.
        if (!copy) return;
        PushFree(copy, pooled);
    }
}

bool ObjectPool::SetFreeOrder(const std::vector<uint32_t>& order) {
    // The whole order is checked before anything changes, so a refusal leaves the queue intact.
    for (uint32_t i : order) {
        if (i >= copies_.size() || copies_[i]->activeSelf() || copies_[i]->destroyed()) return false;
    }
    for (size_t k = freeHead_; k < free_.size(); ++k) {
        if (free_[k]->destroyed()) continue;
        // PushFree skips copies still flagged as listed, so the flags must be cleared before
        // refilling. An index repeated in the order is then queued once: 2, 0, 2 gives 2, 0.
        if (auto* pooled = free_[k]->GetComponent<PooledObject>()) pooled->listedFree = false;
    }
    free_.clear();
    freeHead_ = 0;
    for (uint32_t i : order)
        PushFree(copies_[i]);
    return true;
}

GameObject* ObjectPool::TakeCopy(size_t index, Vec3 position) {
    if (index >= copies_.size()) return nullptr;
    GameObject* copy = copies_[index];
    auto it = std::find(free_.begin() + static_cast<std::ptrdiff_t>(freeHead_), free_.end(), copy);
    if (it == free_.end() || copy->destroyed() || copy->activeSelf()) return nullptr;
    // Erasing at or after freeHead_ keeps the head valid and the other copies in order.
    free_.erase(it);
    PooledObject* pooled = copy->GetComponent<PooledObject>();
    if (pooled) pooled->listedFree = false;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(0.0f);
    if (pooled) pooled->taken = true;
    copy->SetActive(true);
    return copy;
}

int64_t ObjectPool::IndexOf(const GameObject* copy) const {
    auto it = std::find(copies_.begin(), copies_.end(), copy);
    return it == copies_.end() ? -1 : static_cast<int64_t>(it - copies_.begin());
}

void ObjectPool::Return(GameObject* copy) {
    PushFree(copy);
}

void PooledObject::OnOwnerActiveChanged(bool active) {
    // Only the copy's own switch-off returns it: a pool object that goes inactive keeps its copies.
    if (!active && taken && !gameObject().activeSelf()) {
        // Clearing this makes a repeated switch-off do nothing until the copy is taken again.
        taken = false;
        pool_.PushFree(&gameObject(), this);
    }
}

} // namespace bb
