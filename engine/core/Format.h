// Tiny "{}" formatter for log lines and texts, so that game code needs no third-party header.
// Each "{}" takes the next argument through operator<<; "{{" and "}}" are literal braces.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace eng {

namespace detail {
inline void FormatRest(std::ostringstream& out, std::string_view fmt) {
    for (size_t i = 0; i < fmt.size(); ++i) {
        if ((fmt[i] == '{' || fmt[i] == '}') && i + 1 < fmt.size() && fmt[i + 1] == fmt[i]) ++i;
        out << fmt[i];
    }
}
template <class T, class... Rest>
void FormatRest(std::ostringstream& out, std::string_view fmt, const T& first,
                const Rest&... rest) {
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if ((c == '{' || c == '}') && i + 1 < fmt.size() && fmt[i + 1] == c) {
            out << c;
            ++i;
        } else if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
            out << first;
            FormatRest(out, fmt.substr(i + 2), rest...);
            return;
        } else {
            out << c;
        }
    }
}
}  // namespace detail

template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
    std::ostringstream out;
    detail::FormatRest(out, fmt, args...);
    return out.str();
}

}  // namespace eng
