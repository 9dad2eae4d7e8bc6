#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/TypeInfo.h"

namespace bd {

class Collider;

// A script on a scene object, driven by the engine's hooks. The frame and the order of
// the hooks are written down once, in Engine::frame.
class Behaviour : public Component {
  public:
    // The hooks. Each defaults to nothing.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The operations and fields the type makes public; a behaviour with none shows an
    // empty registry under the name "Behaviour".
    virtual const TypeInfo& typeInfo() const;
    const std::string& typeName() const { return typeInfo().name(); }

    Behaviour* asBehaviour() final { return this; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool created() const { return created_; }
    bool isActiveAndEnabled() const;

    // Timed sequences belong to this behaviour: stopped by stopAllSequences, by the
    // object becoming inactive and by destruction; disabling the behaviour alone does not.
    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(SequenceHandle handle) { handle.stop(); }
    void stopAllSequences();

    // Delayed calls run an operation of this behaviour's registry by name.
    void invoke(std::string_view operation, double seconds);
    void cancelInvoke(std::string_view operation);
    bool isInvoking(std::string_view operation) const;

    // Calls a registered operation now. False, with an error logged, if there is none.
    bool callOperation(std::string_view operation, int argument = 0);

  private:
    friend class SceneObject;
    friend class Engine;

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // its enabled hook has run and its disabled hook has not
    bool wantsUpdate_ = false;
    bool wantsLateUpdate_ = false;
    int updateSlot_ = -1;
    int lateUpdateSlot_ = -1;
    bool startQueued_ = false;
    static constexpr std::size_t kFirstSweep = 16;
    std::vector<SequenceId> sequences_;
    std::size_t sweepAt_ = kFirstSweep;
};

}  // namespace bd
