// Fuzz target: the preference store's file. Whatever prefs.json holds, opening it never
// fails hard; what the store then writes opens again without a warning and writes the same
// bytes (no value it keeps comes back broken, as an infinity written as null would).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace {

namespace fs = std::filesystem;

// Files in memory where there is a tmpfs: every write of the store is flushed to disk, which
// would otherwise bound the inputs per second.
fs::path Scratch() {
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

struct Folder {
    std::string dir = (Scratch() / ("hs-fuzz-prefs-" + std::to_string(::getpid()))).string();
    Folder() {
        eng::Log::SetLevel(eng::LogLevel::Off);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Folder f;
    const std::string path = f.dir + "/prefs.json";
    for (const auto& e : fs::directory_iterator(f.dir)) fs::remove(e.path());
    if (!eng::files::WriteAtomic(path, std::string(reinterpret_cast<const char*>(bytes), size))) {
        std::abort();
    }
    eng::Preferences first;
    first.Open(path);
    if (!first.loadError().empty()) std::abort();
    if (!first.Save()) std::abort();
    std::string written;
    if (!eng::files::ReadAll(path, written)) std::abort();

    eng::Preferences second;
    {
        eng::LogCapture log(eng::LogLevel::Warning);
        second.Open(path);
        if (!log.Lines().empty()) std::abort();  // our own file loads without a complaint
    }
    if (!second.Save()) std::abort();
    std::string again;
    if (!eng::files::ReadAll(path, again) || again != written) std::abort();
    return 0;
}
