#include "platform/EngineScope.h"

#include "platform/Engine.h"

namespace bb {

namespace {
// The innermost scope; the scopes below it are linked through below_.
thread_local EngineScope* t_top = nullptr;
} // namespace

EngineScope::EngineScope(Engine& engine) : engine_(engine), below_(t_top) {
    if (below_) below_->above_ = this;
    t_top = this;
}

EngineScope::~EngineScope() {
    // Unlinked wherever it stands: a harness's scope may end before one opened after it.
    if (above_)
        above_->below_ = below_;
    else
        t_top = below_;
    if (below_) below_->above_ = above_;
}

Engine* EngineScope::Current() {
    return t_top ? &t_top->engine_ : nullptr;
}

SingletonSlots* EngineScope::CurrentSlots() {
    return t_top ? &t_top->engine_.singletons() : nullptr;
}

int EngineScope::CountFor(const Engine& engine) {
    int count = 0;
    for (const EngineScope* s = t_top; s; s = s->below_)
        count += &s->engine_ == &engine ? 1 : 0;
    return count;
}

} // namespace bb
