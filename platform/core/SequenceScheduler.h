#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace bd {

class Behaviour;

// Keeps every started sequence and resumes it when its wait is over. Waits on time sit
// in a heap ordered by due time, so a waiting sequence costs nothing until it is due.
// Stopping a waiting sequence leaves a stale entry in its heap; once stale entries are
// more than half a heap it is rebuilt without them, so stopped sequences (an endless wait
// among them) hold nothing for long.
class SequenceScheduler {
  public:
    SequenceScheduler() = default;
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;
    ~SequenceScheduler();

    // Takes a sequence in without running it, so its owner can note the id before the
    // first step (which may already stop it); then runFirstStep runs it up to its first
    // wait. start does both.
    SequenceId adopt(Sequence sequence, Behaviour* owner);
    void runFirstStep(SequenceId id) { resume(id); }
    SequenceId start(Sequence sequence, Behaviour* owner) {
        const SequenceId id = adopt(std::move(sequence), owner);
        resume(id);
        return id;
    }
    void stop(SequenceId id);
    bool running(SequenceId id) const;
    std::size_t runningCount() const { return liveCount_; }
    // Entries in the two time heaps, waiting or stale: what the waits hold on to.
    std::size_t timedWaitEntries() const { return gameWaits_.entries.size() + realWaits_.entries.size(); }

    // Called by the waits from inside a sequence.
    void waitGame(SequenceId id, double seconds);
    void waitReal(SequenceId id, double seconds);
    void waitEndOfFrame(SequenceId id);
    void waitNextFrame(SequenceId id);

    // Frame phases. A wait that was begun during the current frame is never over
    // before the next one, so a sequence cannot spin within one frame.
    void beginFrame(std::int64_t frame, Ticks gameTime, Ticks realTime);
    void runDue();
    void runEndOfFrame();

  private:
    enum class Waiting : std::uint8_t { None, Game, Real };
    struct Slot {
        Sequence::Handle handle;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 0;
        bool live = false;
        bool resuming = false;
        bool stopRequested = false;
        Waiting waiting = Waiting::None;  // which time heap holds its entry
    };
    struct Timed {
        Ticks due;
        std::uint64_t order;
        std::int64_t frame;  // the frame in which the wait began
        SequenceId id;
        bool operator>(const Timed& o) const {
            return due != o.due ? due > o.due : order > o.order;
        }
    };
    struct Parked {
        std::int64_t frame;
        SequenceId id;
    };
    struct TimedHeap {
        std::vector<Timed> entries;  // a min-heap on (due, order)
        std::size_t stale = 0;       // entries whose sequence was stopped
        void push(const Timed& entry);
        Timed pop();
    };

    Slot* find(SequenceId id);
    const Slot* find(SequenceId id) const;
    void resume(SequenceId id);
    void release(Slot& slot, std::uint32_t index);
    void runHeap(TimedHeap& heap, Ticks now);
    void compactIfStale(TimedHeap& heap);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveCount_ = 0;
    TimedHeap gameWaits_;
    TimedHeap realWaits_;
    std::vector<Parked> nextFrame_;
    std::vector<Parked> endOfFrame_;
    std::uint64_t order_ = 0;
    std::int64_t frame_ = 0;
    Ticks gameTime_ = 0;
    Ticks realTime_ = 0;
};

}  // namespace bd
