/*
 * Creates a named object, adds an ObjectPool to it and sets the pool up before returning it.
 */
#include "scene/MakePool.h"

#include <utility>

#include "platform/Engine.h"

namespace bb {

ObjectPool* MakePool(Engine& e, const char* name, ObjectPool::Factory factory, int size, bool grow) {
    GameObject* go = e.CreateObject(name);
    auto* pool = go->AddComponent<ObjectPool>();
    // A negative size would wrap to a huge size_t.
    pool->Setup(std::move(factory), static_cast<size_t>(size), grow);
    return pool;
}

} // namespace bb
