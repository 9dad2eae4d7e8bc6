#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <vector>
#include "platform/core/EnumNames.h"

namespace bd {

enum class LogLevel { Info, Warning, Error };

template <>
struct EnumNames<LogLevel> {
    static constexpr std::pair<LogLevel, std::string_view> table[] = {
        {LogLevel::Info, "info"}, {LogLevel::Warning, "warning"}, {LogLevel::Error, "error"}};
};
inline std::string_view logLevelName(LogLevel level) {
    return enumName(level);
}

struct LogLine {
    LogLevel level;
    std::string text;
};

// Where log lines go. A log has any number of sinks; each sees every line in order.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(const LogLine& line) = 0;
};

// Prints "[warning] text" lines to standard error.
class ConsoleLogSink : public LogSink {
  public:
    void write(const LogLine& line) override;
};

// Keeps every line, for tests and for the scenario runner's log expectations.
class CapturingLogSink : public LogSink {
  public:
    void write(const LogLine& line) override { lines_.push_back(line); }
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(LogLevel level, std::string_view text) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
};

class Log {
  public:
    void addSink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }
    void removeSink(const LogSink* sink);

    void write(LogLevel level, std::string text);
    void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    void error(std::string text) { write(LogLevel::Error, std::move(text)); }

  private:
    std::vector<std::shared_ptr<LogSink>> sinks_;
};

}  // namespace bd
