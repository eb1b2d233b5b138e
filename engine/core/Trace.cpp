#include "engine/core/Trace.h"

#include <cstdio>

#include "engine/core/Application.h"

namespace eng {

namespace {
FILE* g_file = nullptr;
bool g_writeFailed = false;
bool g_capture = false;
std::string g_captured;
std::function<void(std::string_view)> g_listener;
std::string g_lineBuffer;  // the line being built, reused line after line
bool g_lineBufferBusy = false;

void AppendEscaped(std::string& out, std::string_view s) {
    out += '"';
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);  // UTF-8 passes through
                }
        }
    }
    out += '"';
}

// The leading comma is valid because Emit has already written `t` and `event`, so no added field
// is ever first.
void AppendKey(std::string& out, std::string_view key) {
    out += ',';
    AppendEscaped(out, key);
    out += ':';
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    g_writeFailed = false;
    g_file = std::fopen(path.c_str(), "wb");
    return g_file != nullptr;
}

bool Trace::Close() {
    // fclose flushes what is still buffered, so a full disk may show up only here. The pointer is
    // dropped even on failure, since the stream is unusable after fclose. With no file open, the
    // result still reports an earlier failure.
    if (g_file && std::fclose(g_file) != 0) g_writeFailed = true;
    g_file = nullptr;
    return !g_writeFailed;
}

bool Trace::WriteFailed() {
    return g_writeFailed;
}

bool Trace::IsOpen() {
    return g_file != nullptr || g_capture || g_listener;
}

void Trace::SetListener(std::function<void(std::string_view line)> listener) {
    g_listener = std::move(listener);
}

void Trace::CaptureInMemory(bool on) {
    g_capture = on;
}
const std::string& Trace::Captured() {
    return g_captured;
}
void Trace::ClearCaptured() {
    g_captured.clear();
}

Trace::Line Trace::Emit(std::string_view event) {
    Line line(IsOpen());
    if (!line.active_) return line;
    Application* app = Application::CurrentOrNull();
    double t = app ? static_cast<double>(app->timeMicros()) * 1e-6 : 0.0;
    if (!g_lineBufferBusy) {
        g_lineBufferBusy = true;
        line.shared_ = true;
        line.text_ = &g_lineBuffer;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "{\"t\":%.3f,\"event\":", t);
    line.text_->assign(buf);
    AppendEscaped(*line.text_, event);
    return line;
}

Trace::Line& Trace::Line::Str(std::string_view key, std::string_view value) {
    if (!active_) return *this;
    AppendKey(*text_, key);
    AppendEscaped(*text_, value);
    return *this;
}

Trace::Line& Trace::Line::Int(std::string_view key, long long value) {
    if (!active_) return *this;
    AppendKey(*text_, key);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lld", value);
    *text_ += buf;
    return *this;
}

Trace::Line& Trace::Line::Num(std::string_view key, double value) {
    if (!active_) return *this;
    AppendKey(*text_, key);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.3f", value);
    *text_ += buf;
    return *this;
}

Trace::Line& Trace::Line::Bool(std::string_view key, bool value) {
    if (!active_) return *this;
    AppendKey(*text_, key);
    *text_ += value ? "true" : "false";
    return *this;
}

Trace::Line::~Line() {
    if (!active_) return;
    std::string& text = *text_;
    text += "}\n";
    if (g_file) {
        if (std::fwrite(text.data(), 1, text.size(), g_file) != text.size() ||
            std::fflush(g_file) != 0) {
            g_writeFailed = true;
        }
    }
    if (g_capture) g_captured += text;
    if (g_listener) g_listener(text);
    if (shared_) g_lineBufferBusy = false;
}

}  // namespace eng
