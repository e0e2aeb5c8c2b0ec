// A callable kept inside a fixed buffer: a std::function that never allocates. Completion steps of
// tweens and pointer handlers use it so that starting a tween in a warmed-up frame stays off the heap.
// A callable that does not fit fails to compile.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace bb {

template <typename Signature, std::size_t Capacity = 48> class InlineFunction;

template <typename R, typename... Args, std::size_t Capacity> class InlineFunction<R(Args...), Capacity> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction>>>
    InlineFunction(F&& f) { // NOLINT: implicit by design, like std::function
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callable too large for InlineFunction");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callable over-aligned");
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        ops_ = &OpsFor<Fn>::table;
    }

    InlineFunction(const InlineFunction& o) {
        if (o.ops_) {
            o.ops_->copy(storage_, o.storage_);
            ops_ = o.ops_;
        }
    }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            Reset();
            if (o.ops_) {
                o.ops_->copy(storage_, o.storage_);
                ops_ = o.ops_;
            }
        }
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) const { return ops_->call(storage_, std::forward<Args>(args)...); }

    void Reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

private:
    struct Ops {
        R (*call)(const void*, Args&&...);
        void (*copy)(void*, const void*);
        void (*destroy)(void*);
    };
    template <typename Fn> struct OpsFor {
        static R Call(const void* s, Args&&... args) {
            return (*static_cast<Fn*>(const_cast<void*>(s)))(std::forward<Args>(args)...);
        }
        static void Copy(void* d, const void* s) { ::new (d) Fn(*static_cast<const Fn*>(s)); }
        static void Destroy(void* s) { static_cast<Fn*>(s)->~Fn(); }
        static constexpr Ops table{&Call, &Copy, &Destroy};
    };

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

} // namespace bb
