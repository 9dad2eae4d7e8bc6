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
    // Each line goes to the file as it is made, in one write: a run ended by any signal,
    // SIGKILL included, leaves every line written before it, and never half of one.
    std::string text = jsonLine(line);
    text += '\n';
    out_.write(text.data(), static_cast<std::streamsize>(text.size()));
    out_.flush();
}

}  // namespace bd
