#pragma once
// Single-line log messages with a level. Each engine owns a Logger; the static helpers write
// to the current engine's logger (or to standard error when no engine exists). The logger keeps
// its recent lines in a ring whose text buffers are made with its first line and reused, and
// formats each line straight into its buffer, so a line logged in play allocates nothing.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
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
    // Lines up to this long fit the kept buffers as made; a longer one grows its buffer once.
    static constexpr std::size_t kLineCapacity = 128;

    void Write(LogLevel level, std::string_view text);
    void Write(LogLevel level, fmt::string_view format, fmt::format_args args);
    int AddSink(Sink sink);
    void RemoveSink(int id);

    // The kept lines, oldest first.
    class Lines {
    public:
        std::size_t size() const { return logger_.size_; }
        bool empty() const { return logger_.size_ == 0; }
        const LogLine& operator[](std::size_t i) const {
            return logger_.ring_[(logger_.oldest_ + i) % logger_.ring_.size()];
        }
        struct iterator {
            const Lines* lines;
            std::size_t i;
            const LogLine& operator*() const { return (*lines)[i]; }
            const LogLine* operator->() const { return &(*lines)[i]; }
            iterator& operator++() {
                ++i;
                return *this;
            }
            bool operator==(const iterator& o) const { return i == o.i; }
        };
        iterator begin() const { return {this, 0}; }
        iterator end() const { return {this, size()}; }

    private:
        friend class Logger;
        explicit Lines(const Logger& logger) : logger_(logger) {}
        const Logger& logger_;
    };
    Lines lines() const { return Lines(*this); }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear();

private:
    // The line to fill next, its text emptied: the oldest kept one once the ring is full.
    LogLine& Next(LogLevel level);
    // Echoes the filled line and hands it to the sinks.
    void Publish(const LogLine& line);

    std::vector<LogLine> ring_;
    std::size_t oldest_ = 0;
    std::size_t size_ = 0;
    LogLine unkept_{LogLevel::Info, {}};  // the line being written when nothing is kept
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSink_ = 1;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
void WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args);
template <class... A>
void Debug(fmt::format_string<A...> f, A&&... a) { WriteFormatted(LogLevel::Debug, f, fmt::make_format_args(a...)); }
template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) { WriteFormatted(LogLevel::Info, f, fmt::make_format_args(a...)); }
template <class... A>
void Warning(fmt::format_string<A...> f, A&&... a) { WriteFormatted(LogLevel::Warning, f, fmt::make_format_args(a...)); }
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) { WriteFormatted(LogLevel::Error, f, fmt::make_format_args(a...)); }
}  // namespace Log

}  // namespace oc
