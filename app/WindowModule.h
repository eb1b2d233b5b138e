// The game's binary and its window module (hideandseek-window.so) meet at one C symbol:
// `hs_run_windowed`, app::RunWindowed under a name that dlsym finds.
#pragma once

namespace eng {
class Application;
}

namespace app {

struct WindowOptions;

// The module's file name and the symbol it exports.
inline constexpr const char* kWindowModuleFile = "hideandseek-window.so";
inline constexpr const char* kWindowModuleEntry = "hs_run_windowed";

// Loads the window module from beside the binary (the build tree) or from the installed
// layout's library folder, both found from the binary's own path (/proc/self/exe), never from
// the environment or the working folder, and runs the game in a window through it. 1 with the
// reason on stderr when the module cannot be loaded.
int RunWindowedModule(eng::Application& app, const WindowOptions& options);

}  // namespace app

extern "C" int hs_run_windowed(eng::Application& app, const app::WindowOptions& options);
