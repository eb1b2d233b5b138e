// Log with levels. A disabled level costs one comparison: the macros below do not even build
// the message text. Warnings and errors go to stderr by default, the rest to stdout; tests
// install a capture sink to read what was logged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    // Messages below this level are dropped. Default: Warning.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    static bool Enabled(LogLevel level) { return static_cast<int>(level) >= levelValue_; }
    // Writes one line through the sink (or the default streams).
    static void Write(LogLevel level, std::string_view message);
    // Replaces the output; an empty sink restores the default streams.
    static void SetSink(Sink sink);
    static const char* LevelName(LogLevel level);

  private:
    static int levelValue_;
};

// Collects log lines while alive (and still lets warnings reach nobody else). For tests.
class LogCapture {
  public:
    explicit LogCapture(LogLevel level = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    // Number of lines at exactly this level.
    int Count(LogLevel level) const;
    // True if some line at or above `level` contains `needle`.
    bool Contains(std::string_view needle, LogLevel level = LogLevel::Debug) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
    LogLevel previous_;
};

}  // namespace eng

#define ENG_LOG(level, ...)                                                                   \
    do {                                                                                      \
        if (::eng::Log::Enabled(level)) ::eng::Log::Write(level, ::eng::Format(__VA_ARGS__)); \
    } while (0)
#define LOG_DEBUG(...) ENG_LOG(::eng::LogLevel::Debug, __VA_ARGS__)
#define LOG_INFO(...) ENG_LOG(::eng::LogLevel::Info, __VA_ARGS__)
#define LOG_WARN(...) ENG_LOG(::eng::LogLevel::Warning, __VA_ARGS__)
#define LOG_ERROR(...) ENG_LOG(::eng::LogLevel::Error, __VA_ARGS__)
