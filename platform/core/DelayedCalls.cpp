#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Behaviour.h"

namespace bd {

namespace {
struct Later {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};
// A small heap is not worth rebuilding: its stale entries go as they come due.
constexpr std::size_t kCompactFloor = 64;
}  // namespace

void DelayedCalls::schedule(Behaviour& owner, std::string operation, Ticks due,
                            std::int64_t frame) {
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Call& call = slots_[slot];
    call.owner = &owner;
    call.target = owner.handleAs<Behaviour>();
    call.frame = frame;
    call.live = true;
    std::vector<std::uint32_t>& named = index_[&owner][operation];
    call.indexPos = static_cast<std::uint32_t>(named.size());
    named.push_back(slot);
    call.operation = std::move(operation);
    heap_.push_back({due, order_++, slot, call.generation});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
    ++live_;
}

void DelayedCalls::unindex(std::uint32_t slot) {
    const Call& call = slots_[slot];
    auto owner = index_.find(call.owner);
    auto named = owner->second.find(call.operation);
    std::vector<std::uint32_t>& list = named->second;
    // Swap-remove keeps unindexing constant time; the list's order does not matter,
    // the heap keeps the order of the calls.
    const std::uint32_t moved = list.back();
    list[call.indexPos] = moved;
    slots_[moved].indexPos = call.indexPos;
    list.pop_back();
    if (list.empty()) {
        owner->second.erase(named);
        if (owner->second.empty()) index_.erase(owner);
    }
}

void DelayedCalls::release(std::uint32_t slot) {
    Call& call = slots_[slot];
    call.live = false;
    ++call.generation;  // its heap entry no longer matches
    call.owner = nullptr;
    call.target.reset();
    call.operation.clear();
    freeSlots_.push_back(slot);
    --live_;
}

void DelayedCalls::cancel(const Behaviour& owner, std::string_view operation) {
    auto found = index_.find(&owner);
    if (found == index_.end()) return;
    auto named = found->second.find(operation);
    if (named == found->second.end()) return;
    const std::vector<std::uint32_t> slots = std::move(named->second);
    found->second.erase(named);
    if (found->second.empty()) index_.erase(found);
    for (std::uint32_t slot : slots) release(slot);
    stale_ += slots.size();
    compactIfStale();
}

void DelayedCalls::cancelAll(const Behaviour& owner) {
    auto found = index_.find(&owner);
    if (found == index_.end()) return;
    const ByName names = std::move(found->second);
    index_.erase(found);
    for (const auto& [name, slots] : names) {
        for (std::uint32_t slot : slots) release(slot);
        stale_ += slots.size();
    }
    compactIfStale();
}

void DelayedCalls::compactIfStale() {
    if (heap_.size() < kCompactFloor || stale_ * 2 <= heap_.size()) return;
    // (due, order) is a total order, so the rebuilt heap pops in exactly the same order.
    std::erase_if(heap_, [&](const Entry& entry) { return !current(entry); });
    std::make_heap(heap_.begin(), heap_.end(), Later{});
    stale_ = 0;
}

bool DelayedCalls::pending(const Behaviour& owner, std::string_view operation) const {
    auto found = index_.find(&owner);
    if (found == index_.end()) return false;
    auto named = found->second.find(operation);
    if (named == found->second.end()) return false;
    return std::any_of(named->second.begin(), named->second.end(),
                       [&](std::uint32_t slot) { return bool(slots_[slot].target); });
}

void DelayedCalls::runDue(Ticks now, std::int64_t frame) {
    std::vector<Entry> notYet;
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        const Entry entry = heap_.back();
        heap_.pop_back();
        if (!current(entry)) {
            if (stale_ > 0) --stale_;
            continue;
        }
        Call& call = slots_[entry.slot];
        if (call.frame >= frame) {
            notYet.push_back(entry);
            continue;
        }
        // Out of the books before it runs: the operation may schedule or cancel calls,
        // which can reuse this slot.
        unindex(entry.slot);
        const Handle<Behaviour> target = call.target;
        const std::string operation = std::move(call.operation);
        release(entry.slot);
        // A call whose behaviour was destroyed is dropped.
        if (Behaviour* behaviour = target.get()) behaviour->callOperation(operation);
    }
    for (const Entry& entry : notYet) {
        // One cancelled meanwhile was counted stale; it is simply not put back, and the
        // count is only a hint for when to rebuild.
        if (!current(entry)) continue;
        heap_.push_back(entry);
        std::push_heap(heap_.begin(), heap_.end(), Later{});
    }
}

}  // namespace bd
