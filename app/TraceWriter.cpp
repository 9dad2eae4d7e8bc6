#include "app/TraceWriter.h"

#include "platform/core/ChangeFeed.h"
#include "platform/core/Clock.h"
#include "platform/core/Json.h"

namespace bd {

void TraceWriter::write(const Clock& clock, const Change& change) {
    const Json line{{"frame", clock.frame()},
                    {"game", jsonNumber(clock.time())},
                    {"real", jsonNumber(clock.realtime())},
                    {"kind", std::string(change.kind)},
                    {"subject", std::string(change.subject)},
                    {"value", std::string(change.value)}};
    out_ << jsonLine(line) << '\n';
}

}  // namespace bd
