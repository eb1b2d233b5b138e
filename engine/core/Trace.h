// The event trace of a headless run: one JSON object per line, each with `t` (seconds of game
// time since the application started) and `event`, then the fields in the order they were added.
//
//   eng::Trace::Emit("machine_decoded").Str("machine", name).Int("repairNum", n);
//
// With no trace file open, Emit costs one branch and the builder discards everything.
// Same run, same options: byte-identical output (numbers are printed with fixed precision).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Trace {
  public:
    class Line {
      public:
        Line& Str(std::string_view key, std::string_view value);
        Line& Int(std::string_view key, long long value);
        Line& Num(std::string_view key, double value);  // three decimals
        Line& Bool(std::string_view key, bool value);
        ~Line();
        Line(Line&& o) noexcept
            : active_(o.active_),
              shared_(o.shared_),
              own_(std::move(o.own_)),
              text_(o.shared_ ? o.text_ : &own_) {
            o.active_ = false;
            o.shared_ = false;
        }
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;

      private:
        friend class Trace;
        explicit Line(bool active) : active_(active) {}
        bool active_;
        // A line is built in one buffer kept for the whole run (so writing a line allocates
        // nothing once it has grown); a second line begun before the first is written builds
        // in its own string.
        bool shared_ = false;
        std::string own_;
        std::string* text_ = &own_;
    };

    // Opens (truncates) the trace file; false when it cannot be written.
    static bool Open(const std::string& path);
    // Closes the file; false when any line could not be written (a full disk, /dev/full).
    static bool Close();
    static bool IsOpen();
    // A line of the open trace file could not be written (it stays true until the next Open).
    static bool WriteFailed();
    // Starts a line for `event` at the current application's game time; written when the
    // returned builder goes out of scope.
    static Line Emit(std::string_view event);
    // A reader of every line as it is written (the run's report counts events with one), with
    // or without a file; an empty function removes it.
    static void SetListener(std::function<void(std::string_view line)> listener);
    // Test hook: collect lines in memory instead of (or without) a file.
    static void CaptureInMemory(bool on);
    static const std::string& Captured();
    static void ClearCaptured();
};

}  // namespace eng
