// The command line of `hideandseek`: parses the options, prepares the data folder and runs the
// game headless. Kept apart from main() so the tests can run it in-process.
#pragma once

namespace eng {
class Application;
}

namespace app {

struct WindowOptions;
// Runs the game in a window (app/Windowed.h); kept behind a pointer so that headless builds and
// tests never link the windowed layer.
using WindowedRunner = int (*)(eng::Application&, const WindowOptions&);

// Exit codes: 0 done, 1 a match or the window failed (or no display), 2 usage error or unusable
// data folder (nothing written), 3 a save, preference or trace write failed.
// Without `windowed` only headless runs are possible.
int Run(int argc, char** argv, WindowedRunner windowed = nullptr);

}  // namespace app
