#include "platform/core/Log.h"

#include <algorithm>
#include <iostream>

namespace bd {

void ConsoleLogSink::write(const LogLine& line) {
    std::cerr << '[' << logLevelName(line.level) << "] " << line.text << '\n';
}

bool CapturingLogSink::contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text == text;
    });
}

void Log::removeSink(const LogSink* sink) {
    std::erase_if(sinks_, [sink](const std::shared_ptr<LogSink>& s) { return s.get() == sink; });
}

void Log::write(LogLevel level, std::string text) {
    const LogLine line{level, std::move(text)};
    // A sink may add or remove sinks while writing (a trace opening, say): walk a snapshot.
    const auto sinks = sinks_;
    for (const auto& sink : sinks) sink->write(line);
}

}  // namespace bd
