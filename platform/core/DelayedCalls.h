#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Time.h"

namespace bd {

class Behaviour;

// Operations run by name after a delay of game time. Several calls of one name may be
// pending; cancelling a name cancels all of them.
//
// Each pending call sits in a slot; the heap orders (due, order) entries that point at
// slots, and an index by behaviour and name finds a name's calls without walking the
// heap. A cancelled call frees its slot at once and leaves a stale heap entry behind;
// once stale entries are more than half the heap it is rebuilt without them, so an
// endless invoke/cancel loop holds only what is pending.
class DelayedCalls {
  public:
    void schedule(Behaviour& owner, std::string operation, Ticks due, std::int64_t frame);
    void cancel(const Behaviour& owner, std::string_view operation);
    // Drops every call of a behaviour that is going away.
    void cancelAll(const Behaviour& owner);
    bool pending(const Behaviour& owner, std::string_view operation) const;
    std::size_t pendingCount() const { return live_; }
    // Entries in the heap, pending or stale: what the calls hold on to.
    std::size_t heapSize() const { return heap_.size(); }

    // Runs every call due by `now` that was not scheduled in this very frame, earliest
    // first and in scheduling order among equals.
    void runDue(Ticks now, std::int64_t frame);

  private:
    struct Call {
        const Behaviour* owner = nullptr;
        Handle<Behaviour> target;
        std::string operation;
        std::int64_t frame = 0;
        std::uint32_t generation = 0;
        std::uint32_t indexPos = 0;  // where this slot sits in its name's list
        bool live = false;
    };
    struct Entry {
        Ticks due;
        std::uint64_t order;
        std::uint32_t slot;
        std::uint32_t generation;
    };
    using ByName = std::map<std::string, std::vector<std::uint32_t>, std::less<>>;

    bool current(const Entry& entry) const {
        const Call& call = slots_[entry.slot];
        return call.live && call.generation == entry.generation;
    }
    void release(std::uint32_t slot);
    void unindex(std::uint32_t slot);
    void compactIfStale();

    std::vector<Call> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entry> heap_;  // a min-heap on (due, order)
    std::unordered_map<const Behaviour*, ByName> index_;
    std::uint64_t order_ = 0;
    std::size_t live_ = 0;
    std::size_t stale_ = 0;  // heap entries whose call was cancelled
};

}  // namespace bd
