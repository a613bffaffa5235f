#pragma once
// Single-line log messages with a level. Each engine owns a Logger; the static helpers write
// to the current engine's logger (or to standard error when no engine exists).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace oc {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class Logger {
public:
    using Sink = std::function<void(const LogLine&)>;

    // Lines at or above this level are echoed to standard error.
    LogLevel stderrLevel = LogLevel::Warning;
    // How many recent lines are kept in memory for tests and reports.
    std::size_t keep = 2000;

    void Write(LogLevel level, std::string text);
    int AddSink(Sink sink);
    void RemoveSink(int id);

    const std::deque<LogLine>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::deque<LogLine> lines_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSink_ = 1;
};

namespace Log {
void Write(LogLevel level, std::string text);
template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }
}  // namespace Log

}  // namespace oc
