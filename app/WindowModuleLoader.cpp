#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/WindowModule.h"

#ifndef HS_WINDOW_MODULE_INSTALL_DIR
#define HS_WINDOW_MODULE_INSTALL_DIR "../lib/games/hideandseek"
#endif

namespace app {

namespace {

using Entry = int (*)(eng::Application&, const WindowOptions&);

// The folder of the running binary, symbolic links resolved; empty when /proc is missing.
std::filesystem::path BinaryFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

int RunWindowedModule(eng::Application& app, const WindowOptions& options) {
    const std::filesystem::path folder = BinaryFolder();
    if (folder.empty()) {
        std::fprintf(stderr,
                     "hideandseek: cannot find the window module: /proc/self/exe unreadable\n");
        return 1;
    }
    // Beside the binary in the build tree; below the library folder once installed.
    const std::filesystem::path candidates[] = {
        folder / kWindowModuleFile,
        folder / HS_WINDOW_MODULE_INSTALL_DIR / kWindowModuleFile,
    };
    std::string errors;
    for (const std::filesystem::path& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // Loaded once for the rest of the run: the window's code stays mapped until exit.
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            errors += std::string("\n  ") + (why ? why : path.string());
            continue;
        }
        auto entry = reinterpret_cast<Entry>(dlsym(module, kWindowModuleEntry));
        if (!entry) {
            errors += "\n  " + path.string() + ": no " + kWindowModuleEntry;
            continue;
        }
        return entry(app, options);
    }
    std::fprintf(stderr, "hideandseek: cannot load the window module %s%s\n", kWindowModuleFile,
                 errors.empty() ? " (not installed beside the game)" : errors.c_str());
    return 1;
}

}  // namespace app
