/*
 * Filters messages by one shared level and hands those that pass to the installed sink, or to
 * stderr or stdout when there is none. LogCapture works through the same shared level and sink: it
 * changes both while it lives, then restores the level and empties the sink.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {

int Log::levelValue_ = static_cast<int>(LogLevel::Warning);

namespace {
// Built on first use, so code that logs while statics are still being constructed finds it ready.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::SetLevel(LogLevel level) {
    levelValue_ = static_cast<int>(level);
}
LogLevel Log::Level() {
    return static_cast<LogLevel>(levelValue_);
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        default:
            return "off";
    }
}

void Log::Write(LogLevel level, std::string_view message) {
    // Checked again for callers that come here without the macros.
    if (!Enabled(level)) return;
    if (auto& sink = CurrentSink()) {
        sink(level, std::string(message));
        return;
    }
    FILE* out = level >= LogLevel::Warning ? stderr : stdout;
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(out, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
    if (level >= LogLevel::Warning) std::fflush(out);
}

void Log::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
}

LogCapture::LogCapture(LogLevel level) : previous_(Log::Level()) {
    Log::SetLevel(level);
    // The sink holds `this`, so it must be removed before the capture dies.
    Log::SetSink([this](LogLevel l, const std::string& text) { lines_.push_back({l, text}); });
}

LogCapture::~LogCapture() {
    Log::SetSink({});
    Log::SetLevel(previous_);
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view needle, LogLevel level) const {
    for (const auto& l : lines_) {
        if (l.level >= level && l.text.find(needle) != std::string::npos) return true;
    }
    return false;
}

}  // namespace eng
