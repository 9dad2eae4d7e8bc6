#pragma once

namespace bd {

// The on/off switch of an engine component that is not a behaviour: plain state that the
// component's system reads, readable as a field or through the accessors.
struct EnabledFlag {
    bool enabled = true;
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on) { enabled = on; }
};

}  // namespace bd
