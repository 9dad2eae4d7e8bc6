#include "app/TraceWriter.h"

#include <cstdio>

#include "platform/core/ChangeFeed.h"
#include "platform/core/Clock.h"
#include "platform/core/FieldCodec.h"

namespace bd {

std::string jsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

void TraceWriter::write(const Clock& clock, const Change& change) {
    out_ << "{\"frame\":" << clock.frame() << ",\"game\":" << formatDouble(clock.time())
         << ",\"real\":" << formatDouble(clock.realtime())
         << ",\"kind\":" << jsonQuoted(change.kind) << ",\"subject\":" << jsonQuoted(change.subject)
         << ",\"value\":" << jsonQuoted(change.value) << "}\n";
}

}  // namespace bd
