#include "app/TraceWriter.h"

#include "platform/core/ChangeFeed.h"
#include "platform/core/Clock.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Json.h"

namespace bd {

void TraceWriter::write(const Clock& clock, const Change& change) {
    out_ << "{\"frame\":" << clock.frame() << ",\"game\":" << formatDouble(clock.time())
         << ",\"real\":" << formatDouble(clock.realtime())
         << ",\"kind\":" << jsonQuoted(change.kind) << ",\"subject\":" << jsonQuoted(change.subject)
         << ",\"value\":" << jsonQuoted(change.value) << "}\n";
}

}  // namespace bd
