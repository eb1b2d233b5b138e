// Runs the game's command line inside the test process, as a shell would start
// `hideandseek ARGS...`, so that end-to-end tests see its exit code, output and files.
#pragma once

#include <string>
#include <vector>

#include "app/Cli.h"

namespace testing_support {

// Runs `hideandseek args...` (windowed through `windowed` when given) and returns its exit code.
inline int RunCli(std::vector<std::string> args, app::WindowedRunner windowed = nullptr) {
    args.insert(args.begin(), "hideandseek");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return app::Run(static_cast<int>(args.size()), argv.data(), windowed);
}

}  // namespace testing_support
