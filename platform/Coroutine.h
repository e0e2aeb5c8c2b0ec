// Routines: resumable steps of a behaviour, as C++20 coroutines. The one header that includes
// <coroutine>, so a toolchain that spells it differently changes only this file.
//
//   Routine BoxSpawnManager::BoxMoveDown(float rate, bool special) {
//       ...
//       co_await WaitForSeconds(delay);
//   }
//   StartCoroutine(BoxMoveDown(rate, special));
//
// Contract:
// - Starting a routine runs its first step inside the StartCoroutine call.
// - WaitForSeconds resumes no earlier than the next frame, once the scaled game clock has moved on
//   by the given time; WaitOneFrame resumes in the next frame; WaitForEndOfFrame at the end of the
//   current frame (or of the next one when already in the end-of-frame phase).
// - A routine stops for good when its behaviour's object is deactivated or destroyed, or on
//   StopCoroutine/StopAllCoroutines; its frame is destroyed without being resumed, so locals must
//   not touch other objects in their destructors.
// - Frames come from a recycling allocator: after warm-up, starting a routine does not touch the heap.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#define BOXBURST_CORO_NS std
#else
// Older libc++ (the web toolchain's) has the same machinery only under its experimental name.
#include <experimental/coroutine>
#define BOXBURST_CORO_NS std::experimental
#endif
#include <cstddef>
#include <exception>

namespace bb {

namespace coro = BOXBURST_CORO_NS;
#undef BOXBURST_CORO_NS

enum class WaitKind { None, Seconds, Frame, EndOfFrame };

/// Frame memory for routines: size classes with free lists, kept for reuse.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size);

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;

        Routine get_return_object() {
            return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }

        static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) { FreeRoutineFrame(frame, size); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine over to the runner.
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitOneFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

} // namespace bb
