// The trace a test reads: captured in memory while a CapturedTrace lives, then searched for the
// lines of one event or for a piece of text ("\"who\":\"Ai0\"", a log line's wording).
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Captures the trace in memory from construction (dropping what was captured before) until
// destruction.
class CapturedTrace {
  public:
    CapturedTrace();
    ~CapturedTrace();
    CapturedTrace(const CapturedTrace&) = delete;
    CapturedTrace& operator=(const CapturedTrace&) = delete;
};

// The captured lines of `event`, in order.
std::vector<std::string> TraceLines(const std::string& event);
// How many captured lines are of `event`.
int TraceCount(const std::string& event);
// How often `text` occurs in the captured trace.
int CountInTrace(const std::string& text);
// Whether `text` occurs in the captured trace.
bool TraceHas(const std::string& text);

}  // namespace testing_support
