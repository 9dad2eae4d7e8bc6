#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace bd {

class Clock;
struct Change;

// Writes the run's observable changes as JSON lines:
//   {"frame":12,"game":0.2,"real":0.2,"kind":"label","subject":"Canvas/Title","value":"Hi"}
// Times are in seconds of the engine's clock, not of the wall clock, so that a trace of a
// script is the same on every machine. Every line reaches the file when it is written, so
// the trace of a run that is killed ends where the run did.
class TraceWriter {
  public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    void write(const Clock& clock, const Change& change);
    bool failed() const { return !out_; }

  private:
    std::ostream& out_;
};

}  // namespace bd
