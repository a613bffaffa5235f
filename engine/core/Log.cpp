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

namespace {
LogLine RoomyLine() {
    LogLine line{LogLevel::Info, {}};
    line.text.reserve(Logger::kLineRoom);
    return line;
}
}  // namespace

Logger::Logger() { lines_.Prepare(kPreparedLines, RoomyLine); }

LogLine& Logger::Next(LogLevel level) {
    LogLine& line = keep > 0 ? lines_.Push(keep, RoomyLine) : scratch_;
    line.level = level;
    line.text.clear();
    return line;
}

void Logger::Emit(const LogLine& line) {
    if (line.level >= stderrLevel) std::fprintf(stderr, "[%s] %s\n", LogLevelName(line.level), line.text.c_str());
    for (auto& [id, sink] : sinks_) sink(line);
}

void Logger::Write(LogLevel level, std::string_view text) {
    LogLine& line = Next(level);
    line.text.assign(text);
    Emit(line);
}

void Logger::Write(LogLevel level, fmt::string_view format, fmt::format_args args) {
    LogLine& line = Next(level);
    fmt::vformat_to(std::back_inserter(line.text), format, args);
    Emit(line);
}

int Logger::AddSink(Sink sink) {
    sinks_.emplace_back(nextSink_, std::move(sink));
    return nextSink_++;
}

void Logger::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

bool Logger::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

int Logger::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& l : lines())
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Write(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::CurrentOrNull()) {
        e->log().Write(level, text);
    } else {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
}

void Log::Write(LogLevel level, fmt::string_view format, fmt::format_args args) {
    if (Engine* e = Engine::CurrentOrNull()) {
        e->log().Write(level, format, args);
    } else {
        const std::string text = fmt::vformat(format, args);
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
}

}  // namespace oc
