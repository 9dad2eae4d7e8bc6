#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Time.h"

namespace bd {

class Behaviour;

// Operations run by name after a delay of game time. Several calls of one name may be
// pending; cancelling a name cancels all of them.
class DelayedCalls {
  public:
    void schedule(Behaviour& owner, std::string operation, Ticks due, std::int64_t frame);
    void cancel(const Behaviour& owner, std::string_view operation);
    bool pending(const Behaviour& owner, std::string_view operation) const;
    std::size_t pendingCount() const { return live_; }

    // Runs every call due by `now` that was not scheduled in this very frame, earliest
    // first and in scheduling order among equals.
    void runDue(Ticks now, std::int64_t frame);

  private:
    struct Call {
        Ticks due;
        std::uint64_t order;
        std::int64_t frame;
        const Behaviour* owner;
        Handle<Behaviour> target;
        std::string operation;
        bool cancelled = false;
    };
    std::vector<Call> calls_;  // a min-heap on (due, order)
    std::uint64_t order_ = 0;
    std::size_t live_ = 0;
};

}  // namespace bd
