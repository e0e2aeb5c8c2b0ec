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
    if (auto* pooled = copy->GetComponent<PooledObject>()) pooled->taken = true;
    copy->SetActive(true);
    return copy;
}

void ObjectPool::FreeOrder(std::vector<uint32_t>& out) const {
    out.clear();
    for (const GameObject* copy : free_) {
        const int64_t i = IndexOf(copy);
        if (i >= 0) out.push_back(static_cast<uint32_t>(i));
    }
}

void ObjectPool::Grow(size_t size) {
    while (copies_.size() < size) {
        GameObject* copy = MakeCopy();
        if (!copy) return;
        free_.push_back(copy);
    }
}

bool ObjectPool::SetFreeOrder(const std::vector<uint32_t>& order) {
    for (uint32_t i : order) {
        if (i >= copies_.size() || copies_[i]->activeSelf() || copies_[i]->destroyed()) return false;
    }
    free_.clear();
    for (uint32_t i : order)
        free_.push_back(copies_[i]);
    return true;
}

GameObject* ObjectPool::TakeCopy(size_t index, Vec3 position) {
    if (index >= copies_.size()) return nullptr;
    GameObject* copy = copies_[index];
    auto it = std::find(free_.begin(), free_.end(), copy);
    if (it == free_.end() || copy->destroyed() || copy->activeSelf()) return nullptr;
    free_.erase(it);
    copy->transform().SetPosition(position);
    copy->transform().SetRotation(0.0f);
    if (auto* pooled = copy->GetComponent<PooledObject>()) pooled->taken = true;
    copy->SetActive(true);
    return copy;
}

int64_t ObjectPool::IndexOf(const GameObject* copy) const {
    auto it = std::find(copies_.begin(), copies_.end(), copy);
    return it == copies_.end() ? -1 : static_cast<int64_t>(it - copies_.begin());
}

void ObjectPool::Return(GameObject* copy) {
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
