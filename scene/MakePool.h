// A pool as the scene places one: a root object of its own, named for the scene's lookups, holding
// `size` copies made by `factory` (growing past them when `grow` is set).
#pragma once

#include "platform/ObjectPool.h"

namespace bb {

class Engine;

ObjectPool* MakePool(Engine& e, const char* name, ObjectPool::Factory factory, int size, bool grow);

} // namespace bb
