// The real game booted the way the command line boots it, on a data folder of its own: the
// content registered, "Main" loaded and ten frames run at the headless frame time.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/platform/HeadlessLoop.h"

namespace testing_support {

// A folder path under the temporary folder that does not exist yet: "hs-WHAT-PID-N".
inline std::string FreshFolder(const std::string& what) {
    static int n = 0;
    std::filesystem::path p =
        std::filesystem::temp_directory_path() /
        ("hs-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(p);
    return p.string();
}

struct BootedGame {
    eng::Application app;
    eng::HeadlessLoop loop{app};
    explicit BootedGame(const std::string& dataDir) : app(Config(dataDir)) {
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        loop.RunFrames(10);
    }
    static eng::AppConfig Config(const std::string& dataDir) {
        eng::files::EnsureWritableDir(dataDir);
        eng::AppConfig c;
        c.dataDir = dataDir;
        return c;
    }
};

}  // namespace testing_support
