#include "platform/core/DelayedCalls.h"

#include <algorithm>

#include "platform/core/Behaviour.h"

namespace bd {

namespace {
struct Later {
    template <class C>
    bool operator()(const C& a, const C& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};
}  // namespace

void DelayedCalls::schedule(Behaviour& owner, std::string operation, Ticks due,
                            std::int64_t frame) {
    calls_.push_back(
        {due, order_++, frame, &owner, owner.handleAs<Behaviour>(), std::move(operation)});
    std::push_heap(calls_.begin(), calls_.end(), Later{});
    ++live_;
}

void DelayedCalls::cancel(const Behaviour& owner, std::string_view operation) {
    for (Call& call : calls_) {
        if (!call.cancelled && call.owner == &owner && call.operation == operation) {
            call.cancelled = true;
            --live_;
        }
    }
}

bool DelayedCalls::pending(const Behaviour& owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
        return !call.cancelled && call.owner == &owner && call.operation == operation &&
               call.target;
    });
}

void DelayedCalls::runDue(Ticks now, std::int64_t frame) {
    std::vector<Call> notYet;
    while (!calls_.empty() && calls_.front().due <= now) {
        std::pop_heap(calls_.begin(), calls_.end(), Later{});
        Call call = std::move(calls_.back());
        calls_.pop_back();
        if (call.cancelled) continue;
        if (call.frame >= frame) {
            notYet.push_back(std::move(call));
            continue;
        }
        --live_;
        // A call whose behaviour was destroyed is dropped.
        if (Behaviour* target = call.target.get()) target->callOperation(call.operation);
    }
    for (Call& call : notYet) {
        calls_.push_back(std::move(call));
        std::push_heap(calls_.begin(), calls_.end(), Later{});
    }
}

}  // namespace bd
