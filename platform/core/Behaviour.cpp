/*
 * Passes a script's requests on to the engine's shared services. Sequences are adopted under this
 * behaviour and their ids kept here, so they can be stopped together. Delayed calls are booked by
 * name and come back through callOperation, which looks the name up in the type's registry.
 */
#include "platform/core/Behaviour.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

const TypeInfo& Behaviour::typeInfo() const {
    static const TypeInfo plain("Behaviour");
    return plain;
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && object().activeInHierarchy();
}

SequenceHandle Behaviour::startSequence(Sequence sequence) {
    Engine& e = engine();
    if (!object().activeInHierarchy()) {
        e.log().error("Cannot start a sequence on inactive object " + object().path());
        return {};
    }
    // Forget finished sequences once the list has doubled since it was last swept, so it
    // stays within twice what runs and a start costs constant time however many run.
    if (sequences_.size() >= sweepAt_) {
        std::erase_if(sequences_, [&](SequenceId id) { return !e.sequences().running(id); });
        // With 10 ids left the next sweep waits for 20; with 3 left it waits for kFirstSweep, 16.
        sweepAt_ = std::max<std::size_t>(kFirstSweep, 2 * sequences_.size());
    }
    const SequenceId id = e.sequences().adopt(std::move(sequence), this);
    // Listed before its first step runs, so a stopAllSequences called from that step reaches this
    // sequence too.
    sequences_.push_back(id);
    e.sequences().runFirstStep(id);
    return SequenceHandle(&e.sequences(), id);
}

void Behaviour::stopAllSequences() {
    // Moved out first, so the loop does not walk a list that changes under it.
    auto ids = std::move(sequences_);
    sequences_.clear();
    for (SequenceId id : ids) engine().sequences().stop(id);
}

void Behaviour::invoke(std::string_view operation, double seconds) {
    Engine& e = engine();
    // A negative delay counts as 0; the frame number holds even such a call back until a later
    // frame.
    e.delayedCalls().schedule(*this, std::string(operation),
                              e.clock().gameTicks() + secondsToTicks(std::max(seconds, 0.0)),
                              e.clock().frame());
}

void Behaviour::cancelInvoke(std::string_view operation) {
    engine().delayedCalls().cancel(*this, operation);
}

bool Behaviour::isInvoking(std::string_view operation) const {
    return engine().delayedCalls().pending(*this, operation);
}

bool Behaviour::callOperation(std::string_view operation, int argument) {
    const TypeInfo::Operation* op = typeInfo().findOperation(operation);
    if (!op) {
        engine().log().error(typeName() + " has no operation " + std::string(operation));
        return false;
    }
    op->call(*this, argument);
    return true;
}

}  // namespace bd
