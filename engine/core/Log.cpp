/*
 * Fans each message out to standard error, the registered sinks and a bounded history, in that
 * order. Logger does this work; Log::Write picks the current engine's Logger, and Contains and
 * Count search the history.
 */
#include "engine/core/Log.h"

#include <cstdio>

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

void Logger::Write(LogLevel level, std::string text) {
    LogLine line{level, std::move(text)};
    if (level >= stderrLevel) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.text.c_str());
    for (auto& [id, sink] : sinks_) sink(line);
    // The move comes last because the sinks read the line by reference and would otherwise see
    // moved-out text.
    lines_.push_back(std::move(line));
    while (lines_.size() > keep) lines_.pop_front();
}

int Logger::AddSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    return nextSink_++;
}

void Logger::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

bool Logger::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not matches: a line holding the fragment twice adds one, and an empty
// fragment matches each line.
int Logger::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Write(LogLevel level, std::string text) {
    if (Engine* e = Engine::CurrentOrNull()) {
        e->log().Write(level, std::move(text));
    } else {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
}

}  // namespace oc
