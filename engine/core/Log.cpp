/*
 * Stores each message in a reused record, then delivers it. Both Logger::Write overloads take the
 * same path: Next picks and empties a record, the text is copied or formatted into it, and Publish
 * passes it on. The Log functions hand messages to the current engine's logger, or print them
 * directly when there is none.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <iterator>

#include "engine/core/Engine.h"

namespace oc {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

LogLine& Logger::Next(LogLevel level) {
    // Keeping nothing needs its own path, because the slot arithmetic below divides by keep.
    if (keep == 0) {
        size_ = oldest_ = 0;
        unkept_.level = level;
        unkept_.text.clear();
        return unkept_;
    }
    if (ring_.size() != keep) {
        // First line, or keep was changed: lay the newest lines out again in a ring of keep.
        std::vector<LogLine> ring(keep);
        for (LogLine& l : ring) l.text.reserve(kLineCapacity);
        const std::size_t n = std::min(size_, keep);
        // Skips the lines that no longer fit: with size_ 5 and keep 3, n is 3 and moving starts
        // two after the oldest. While ring_ is empty size_ is 0, so the modulo is not reached.
        for (std::size_t i = 0; i < n; ++i) ring[i] = std::move(ring_[(oldest_ + size_ - n + i) % ring_.size()]);
        ring_ = std::move(ring);
        oldest_ = 0;
        size_ = n;
    }
    std::size_t slot;
    if (size_ < keep) {
        slot = (oldest_ + size_) % keep;
        ++size_;
    } else {
        slot = oldest_;
        oldest_ = (oldest_ + 1) % keep;
    }
    LogLine& line = ring_[slot];
    line.level = level;
    line.text.clear();
    return line;
}

void Logger::Publish(const LogLine& line) {
    if (line.level >= stderrLevel) std::fprintf(stderr, "[%s] %s\n", LogLevelName(line.level), line.text.c_str());
    // Sinks also get lines below stderrLevel. The record is reused, so a sink that needs the text
    // later must copy it.
    for (auto& [id, sink] : sinks_) sink(line);
}

void Logger::Write(LogLevel level, std::string_view text) {
    LogLine& line = Next(level);
    line.text.assign(text);
    Publish(line);
}

void Logger::Write(LogLevel level, fmt::string_view format, fmt::format_args args) {
    LogLine& line = Next(level);
    fmt::vformat_to(std::back_inserter(line.text), format, args);
    Publish(line);
}

int Logger::AddSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    return nextSink_++;
}

void Logger::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

bool Logger::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every kept line.
int Logger::Count(const std::string& fragment) const {
    int n = 0;
    for (const LogLine& l : lines())
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Logger::Clear() { oldest_ = size_ = 0; }

void Log::Write(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::CurrentOrNull()) {
        e->log().Write(level, text);
    } else {
        // A string_view need not end in a zero byte, so its length goes in as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::WriteFormatted(LogLevel level, fmt::string_view format, fmt::format_args args) {
    if (Engine* e = Engine::CurrentOrNull()) {
        e->log().Write(level, format, args);
    } else {
        const std::string text = fmt::vformat(format, args);
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
}

}  // namespace oc
