#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace bd {

class SequenceScheduler;

// Identifies one started sequence: a slot and the generation of that slot, so that a
// handle to a finished sequence never reaches a later one that reuses the slot. The
// default names no slot at all: what an empty sequence gets.
struct SequenceId {
    std::uint32_t slot = UINT32_MAX;
    std::uint32_t generation = 0;
    friend bool operator==(SequenceId, SequenceId) = default;
};

// A timed sequence: a coroutine that a behaviour starts and the engine resumes frame by
// frame. Write it as a member function returning Sequence and co_await the waits below.
class Sequence {
  public:
    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        SequenceId id;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Created suspended: starting it through its behaviour runs the first step.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Kept at the end so the scheduler, not the coroutine, frees the frame.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// The four waits. Each is a tiny value type; awaiting one parks the sequence with the
// scheduler until the wait is over.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// What a behaviour gets back when it starts a sequence. Stopping a finished or stopped
// sequence does nothing.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    SequenceHandle(SequenceScheduler* scheduler, SequenceId id) : scheduler_(scheduler), id_(id) {}

    bool running() const;
    void stop() const;
    SequenceId id() const { return id_; }

  private:
    SequenceScheduler* scheduler_ = nullptr;
    SequenceId id_;
};

}  // namespace bd
