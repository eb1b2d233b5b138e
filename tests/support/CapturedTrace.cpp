/*
 * Searches the text that eng::Trace collects in memory while a CapturedTrace lives. The event
 * queries turn an event name into its quoted key and value and look for exactly that text, without
 * parsing the lines.
 */
#include "tests/support/CapturedTrace.h"

#include "engine/core/Trace.h"

namespace testing_support {

namespace {

std::string EventKey(const std::string& event) {
    return "\"event\":\"" + event + "\"";
}

}  // namespace

CapturedTrace::CapturedTrace() {
    eng::Trace::CaptureInMemory(true);
    eng::Trace::ClearCaptured();
}

CapturedTrace::~CapturedTrace() {
    eng::Trace::CaptureInMemory(false);
}

std::vector<std::string> TraceLines(const std::string& event) {
    std::vector<std::string> out;
    const std::string& all = eng::Trace::Captured();
    const std::string needle = EventKey(event);
    size_t start = 0;
    while (start < all.size()) {
        // A last line without a newline runs to the end of the text; start then passes all.size()
        // and the loop stops.
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (line.find(needle) != std::string::npos) out.push_back(line);
        start = end + 1;
    }
    return out;
}

int TraceCount(const std::string& event) {
    return CountInTrace(EventKey(event));
}

int CountInTrace(const std::string& text) {
    const std::string& all = eng::Trace::Captured();
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count: "aa" is found
    // twice in "aaa".
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
}

bool TraceHas(const std::string& text) {
    return eng::Trace::Captured().find(text) != std::string::npos;
}

}  // namespace testing_support
