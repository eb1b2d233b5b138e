// The command line of `hideandseek`: parses the options, prepares the data folder and runs the
// game headless. Kept apart from main() so the tests can run it in-process.
#pragma once

namespace app {

// Exit codes: 0 done, 2 usage error or unusable data folder.
int Run(int argc, char** argv);

}  // namespace app
