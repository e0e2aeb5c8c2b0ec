/*
 * Keeps the free copies in a queue. Setup fills it through MakeCopy, and Take pops the front,
 * places the copy and switches it on. Switching the copy off makes its PooledObject call Return,
 * which puts it at the back.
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
    for (size_t i = 0; i < initialSize; ++i) {
        // When the factory yields null the copy is skipped, so the pool can start smaller than
        // asked.
        if (GameObject* copy = MakeCopy()) free_.push_back(copy);
    }
}

GameObject* ObjectPool::MakeCopy() {
    if (!factory_) return nullptr;
    GameObject* copy = factory_(engine(), gameObject());
    if (!copy) return nullptr;
    copy->SetActive(false);
    copy->AddComponent<PooledObject>(*this);
    copies_.push_back(copy);
    return copy;
}

GameObject* ObjectPool::Take(Vec3 position, float rotationDegrees) {
    GameObject* copy = nullptr;
    // Oldest free copy first, so copies take turns.
    while (!free_.empty() && !copy) {
        GameObject* candidate = free_.front();
        free_.erase(free_.begin());
        if (!candidate->destroyed() && !candidate->activeSelf()) copy = candidate;
    }
    if (!copy && canGrow_) copy = MakeCopy();
    if (!copy) return nullptr;
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(rotationDegrees);
    // Without this flag the copy's later switch-off is ignored and it never returns to the list.
    if (auto* pooled = copy->GetComponent<PooledObject>()) pooled->taken = true;
    copy->SetActive(true);
    return copy;
}

void ObjectPool::Return(GameObject* copy) {
    // A second listing would lower activeCount(), whose unsigned subtraction wraps once the free
    // list outgrows copies_.
    if (std::find(free_.begin(), free_.end(), copy) == free_.end()) free_.push_back(copy);
}

void PooledObject::OnOwnerActiveChanged(bool active) {
    // Only the copy's own switch-off returns it: a pool object that goes inactive keeps its copies.
    if (!active && taken && !gameObject().activeSelf()) {
        taken = false;
        pool_.Return(&gameObject());
    }
}

} // namespace bb
