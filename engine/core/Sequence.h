// Timed sequences: C++20 coroutines started by name on a behaviour.
//
//   Sequence CountDown() { for (int i = 3; i > 0; --i) { Show(i); co_await Wait(1.0f); } }
//   StartSequence("CountDown", CountDown());
//
// A sequence runs at once up to its first wait and is then resumed between frames, after the
// delayed calls. Waits count in the application's integer-microsecond clocks and end on the
// first frame at which start + duration is reached; a wait that follows another starts at the
// previous one's due time, so a loop of one-second waits does not drift by a frame per turn.
// Deactivating the owner's object ends its sequences; an exception ends only that sequence.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Sequence {
  public:
    struct promise_type {
        enum class Wake { Now, Scaled, Unscaled, NextFrame, Until };
        Wake wake = Wake::Now;
        int64_t wakeAt = 0;     // microseconds on the scaled or unscaled clock
        int64_t nowScaled = 0;  // this sequence's own notion of "now"
        int64_t nowUnscaled = 0;
        uint64_t suspendFrame = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        // Frames come from a pool of reused blocks: a sequence started every few frames (a
        // hurt flash, an AI's state change) allocates nothing once the pool has its size.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

namespace detail {
// The frame counter of the running application (for NextFrame waits).
uint64_t CurrentFrame();
}  // namespace detail

// co_await Wait(seconds): scaled time (held while the time scale is 0).
struct WaitSeconds {
    int64_t micros;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        auto& p = h.promise();
        p.wake = unscaled ? Sequence::promise_type::Wake::Unscaled
                          : Sequence::promise_type::Wake::Scaled;
        p.wakeAt = (unscaled ? p.nowUnscaled : p.nowScaled) + micros;
        p.suspendFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};
inline WaitSeconds Wait(float seconds) {
    return {static_cast<int64_t>(static_cast<double>(seconds) * 1e6 + 0.5), false};
}
inline WaitSeconds WaitRealtime(float seconds) {
    return {static_cast<int64_t>(static_cast<double>(seconds) * 1e6 + 0.5), true};
}

// co_await NextFrame(): resume on the next frame.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().wake = Sequence::promise_type::Wake::NextFrame;
        h.promise().suspendFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter NextFrame() {
    return {};
}

// co_await WaitUntil(pred): checked once per frame from the next frame on.
struct WaitUntilAwaiter {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Sequence::Handle h) {
        h.promise().wake = Sequence::promise_type::Wake::Until;
        h.promise().until = std::move(pred);
        h.promise().suspendFrame = detail::CurrentFrame();
    }
    void await_resume() const noexcept {}
};
inline WaitUntilAwaiter WaitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}

}  // namespace eng
