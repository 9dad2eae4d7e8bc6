#include "platform/core/SequenceScheduler.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>

namespace bd {

void Sequence::promise_type::unhandled_exception() noexcept {
    // Game code raises nothing; an exception escaping a sequence is a bug in our code.
    std::fputs("fatal: exception escaped a timed sequence\n", stderr);
    std::terminate();
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitGame(h.promise().id, seconds);
}
void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitReal(h.promise().id, seconds);
}
void WaitForEndOfFrame::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitEndOfFrame(h.promise().id);
}
void WaitForNextFrame::await_suspend(Sequence::Handle h) const {
    h.promise().scheduler->waitNextFrame(h.promise().id);
}

bool SequenceHandle::running() const {
    return scheduler_ && scheduler_->running(id_);
}
void SequenceHandle::stop() const {
    if (scheduler_) scheduler_->stop(id_);
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& slot : slots_) {
        if (slot.handle) slot.handle.destroy();
    }
}

SequenceScheduler::Slot* SequenceScheduler::find(SequenceId id) {
    if (id.slot >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.slot];
    return slot.live && slot.generation == id.generation ? &slot : nullptr;
}

const SequenceScheduler::Slot* SequenceScheduler::find(SequenceId id) const {
    return const_cast<SequenceScheduler*>(this)->find(id);
}

SequenceId SequenceScheduler::adopt(Sequence sequence, Behaviour* owner) {
    Sequence::Handle handle = sequence.release();
    if (!handle) return {};
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = owner;
    slot.live = true;
    slot.stopRequested = false;
    ++liveCount_;
    const SequenceId id{index, slot.generation};
    handle.promise().scheduler = this;
    handle.promise().id = id;
    return id;
}

bool SequenceScheduler::running(SequenceId id) const {
    return find(id) != nullptr;
}

void SequenceScheduler::stop(SequenceId id) {
    Slot* slot = find(id);
    if (!slot) return;
    if (slot->resuming) {
        // A sequence that stops itself: free its frame once it has suspended.
        slot->stopRequested = true;
        return;
    }
    release(*slot, id.slot);
}

namespace {
// A small heap is not worth rebuilding: its stale entries go as they come due.
constexpr std::size_t kCompactFloor = 64;
}  // namespace

void SequenceScheduler::TimedHeap::push(const Timed& entry) {
    entries.push_back(entry);
    std::push_heap(entries.begin(), entries.end(), std::greater<Timed>{});
}

SequenceScheduler::Timed SequenceScheduler::TimedHeap::pop() {
    std::pop_heap(entries.begin(), entries.end(), std::greater<Timed>{});
    const Timed entry = entries.back();
    entries.pop_back();
    return entry;
}

void SequenceScheduler::compactIfStale(TimedHeap& heap) {
    if (heap.entries.size() < kCompactFloor || heap.stale * 2 <= heap.entries.size()) return;
    // (due, order) is a total order, so the rebuilt heap resumes in exactly the same order.
    std::erase_if(heap.entries, [&](const Timed& entry) { return !find(entry.id); });
    std::make_heap(heap.entries.begin(), heap.entries.end(), std::greater<Timed>{});
    heap.stale = 0;
}

void SequenceScheduler::release(Slot& slot, std::uint32_t index) {
    const Waiting waiting = std::exchange(slot.waiting, Waiting::None);
    slot.handle.destroy();
    slot.handle = {};
    slot.owner = nullptr;
    slot.live = false;
    ++slot.generation;  // stale entries in the wait lists no longer match
    --liveCount_;
    freeSlots_.push_back(index);
    if (waiting != Waiting::None) {
        TimedHeap& heap = waiting == Waiting::Game ? gameWaits_ : realWaits_;
        ++heap.stale;
        compactIfStale(heap);
    }
}

void SequenceScheduler::resume(SequenceId id) {
    Slot* slot = find(id);
    if (!slot) return;
    slot->resuming = true;
    Sequence::Handle handle = slot->handle;
    handle.resume();
    // The resumed step may have started other sequences and grown slots_.
    Slot& after = slots_[id.slot];
    after.resuming = false;
    if (handle.done() || after.stopRequested) release(after, id.slot);
}

void SequenceScheduler::waitGame(SequenceId id, double seconds) {
    if (Slot* slot = find(id)) slot->waiting = Waiting::Game;
    gameWaits_.push({gameTime_ + secondsToTicks(seconds), order_++, frame_, id});
}
void SequenceScheduler::waitReal(SequenceId id, double seconds) {
    if (Slot* slot = find(id)) slot->waiting = Waiting::Real;
    realWaits_.push({realTime_ + secondsToTicks(seconds), order_++, frame_, id});
}
void SequenceScheduler::waitEndOfFrame(SequenceId id) {
    endOfFrame_.push_back({frame_, id});
}
void SequenceScheduler::waitNextFrame(SequenceId id) {
    nextFrame_.push_back({frame_, id});
}

void SequenceScheduler::beginFrame(std::int64_t frame, Ticks gameTime, Ticks realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
}

void SequenceScheduler::runHeap(TimedHeap& heap, Ticks now) {
    std::vector<Timed> notYet;  // due, but begun this frame
    while (!heap.entries.empty() && heap.entries.front().due <= now) {
        const Timed entry = heap.pop();
        Slot* slot = find(entry.id);
        if (!slot) {  // stopped while waiting
            if (heap.stale > 0) --heap.stale;
            continue;
        }
        if (entry.frame >= frame_) {
            notYet.push_back(entry);
            continue;
        }
        slot->waiting = Waiting::None;
        resume(entry.id);
    }
    // One stopped meanwhile was counted stale; it is simply not put back, and the count
    // is only a hint for when to rebuild.
    for (const Timed& entry : notYet) {
        if (find(entry.id)) heap.push(entry);
    }
}

void SequenceScheduler::runDue() {
    // Next-frame waits first, in the order they were begun; then the timed waits.
    std::vector<Parked> parked;
    parked.swap(nextFrame_);
    for (const Parked& p : parked) {
        if (p.frame >= frame_) {
            nextFrame_.push_back(p);
        } else {
            resume(p.id);
        }
    }
    runHeap(gameWaits_, gameTime_);
    runHeap(realWaits_, realTime_);
}

void SequenceScheduler::runEndOfFrame() {
    std::vector<Parked> parked;
    parked.swap(endOfFrame_);
    // An end-of-frame wait begun in this phase lands in the fresh list: the next frame's.
    for (const Parked& p : parked) resume(p.id);
}

}  // namespace bd
