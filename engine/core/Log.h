#pragma once
// Single-line log messages with a level. Each engine owns a Logger; the static helpers write
// to the current engine's logger (or to standard error when no engine exists). The lines kept
// in memory are a ring of records whose text buffers are reused, and the helpers format into
// the next record, so a line allocates nothing once the ring's records have room for it (the
// first kPreparedLines are made with the logger, with room for kLineRoom characters).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/KeptRing.h"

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
    static constexpr std::size_t kPreparedLines = 512;
    static constexpr std::size_t kLineRoom = 96;

    Logger();

    // Lines at or above this level are echoed to standard error.
    LogLevel stderrLevel = LogLevel::Warning;
    // How many recent lines are kept in memory for tests and reports.
    std::size_t keep = 2000;

    void Write(LogLevel level, std::string_view text);
    void Write(LogLevel level, fmt::string_view format, fmt::format_args args);
    int AddSink(Sink sink);
    void RemoveSink(int id);

    // The kept lines, oldest first.
    const KeptRing<LogLine>& lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear() { lines_.Clear(); }

private:
    // The record the next line is written into (the oldest kept one once `keep` are kept).
    LogLine& Next(LogLevel level);
    void Emit(const LogLine& line);

    KeptRing<LogLine> lines_;
    LogLine scratch_{LogLevel::Info, {}};  // the line being written when none are kept
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSink_ = 1;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
void Write(LogLevel level, fmt::string_view format, fmt::format_args args);
template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Debug, f, fmt::make_format_args(a...)); }
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, f, fmt::make_format_args(a...)); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, f, fmt::make_format_args(a...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, f, fmt::make_format_args(a...)); }
}  // namespace Log

}  // namespace oc
