// Fuzz target: the JSON reader and writer. Any text either parses or is refused with a reason;
// what parses dumps to text that parses back to the same value and the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Json value;
    std::string why;
    if (!eng::Json::Parse(text, value, &why)) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string dumped = value.Dump();
    eng::Json again;
    if (!eng::Json::Parse(dumped, again)) std::abort();
    if (!(again == value) || again.Dump() != dumped) std::abort();
    return 0;
}
