#include "app/Cli.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/MatchRunner.h"
#include "app/Windowed.h"
#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/HeadlessLoop.h"

namespace app {

namespace {

struct Options {
    bool headless = false;
    uint64_t seed = 1;
    std::string dataDir;
    int matches = 1;
    std::string logLevel = "warning";
    std::string role = "hider";
    int character = -1;  // -1: the first character of the role
    std::string bot = "play";
    std::string trace;
    bool dev = false;
    std::string props;
    double giveUpAfter = -1;
    std::string window;
    bool fullscreen = false;
    std::string screenshot;
    double at = 20.0;
    bool botInWindow = false;  // --bot given without --headless: the bot plays in the window
    double quitAfter = 0;
    std::string fpsReport;
};

// "a,b,c" to its parts; empty parts are kept so that "a,,b" can be refused.
std::vector<std::string> SplitProps(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

bool ParseLogLevel(const std::string& s, eng::LogLevel& out) {
    if (s == "debug")
        out = eng::LogLevel::Debug;
    else if (s == "info")
        out = eng::LogLevel::Info;
    else if (s == "warning")
        out = eng::LogLevel::Warning;
    else if (s == "error")
        out = eng::LogLevel::Error;
    else if (s == "off")
        out = eng::LogLevel::Off;
    else
        return false;
    return true;
}

int Boot(const Options& opt, WindowedRunner windowed, const WindowOptions& wopt) {
    eng::AppConfig config;
    config.seed = opt.seed;
    config.dataDir = eng::ResolveDataDir(opt.dataDir);
    std::string error;
    if (!eng::files::EnsureWritableDir(config.dataDir, &error)) {
        std::fprintf(stderr, "hideandseek: %s\n", error.c_str());
        return 2;
    }
    if (!opt.trace.empty() && !eng::Trace::Open(opt.trace)) {
        std::fprintf(stderr, "hideandseek: cannot write the trace file %s\n", opt.trace.c_str());
        return 2;
    }
    int rc = 0;
    {
        eng::Application application(config);
        content::RegisterAll(application, opt.dev);
        application.LoadScene(content::kFirstScene);
        eng::HeadlessLoop loop(application);
        // A few frames so that every object of the first scene has started and updated.
        loop.RunFrames(10);
        LOG_INFO("booted: scene {}, {} objects", application.activeSceneName(),
                 application.objectCount());
        MatchOptions m;
        m.hider = opt.role == "hider";
        m.character = opt.character >= 0 ? opt.character : (m.hider ? 0 : 4);
        m.matches = opt.matches;
        m.bot = opt.bot;
        m.seed = opt.seed;
        m.props = SplitProps(opt.props);
        m.giveUpAfter = opt.giveUpAfter;
        if (!opt.headless) {
            // In a window: a screenshot is taken of the bot playing; otherwise the person plays,
            // one match after another.
            AddDesktopControls(application);
            if (!wopt.screenshot.empty() || opt.botInWindow) {
                AddBot(application, opt.bot);
                BeginMatch(application, m);
            } else {
                AddMatchLauncher(application, m);
            }
            rc = windowed(application, wopt);
        } else if (opt.matches > 0) {
            rc = RunMatches(application, m);
        }
    }
    eng::Trace::Close();
    return rc;
}

}  // namespace

int Run(int argc, char** argv, WindowedRunner windowed) {
    CLI::App cli{"Hide and Seek at School"};
    cli.set_version_flag("--version", "hideandseek 0.1");
    Options opt;
    cli.add_flag("--headless", opt.headless,
                 "Run without a window or sound, at a fixed frame time");
    cli.add_option("--seed", opt.seed, "Seed of the random generator")->capture_default_str();
    cli.add_option("--data-dir", opt.dataDir,
                   "Folder for the save file and preferences "
                   "(default $XDG_DATA_HOME/hide-and-seek or ~/.local/share/hide-and-seek)");
    cli.add_option("--matches", opt.matches, "Matches to play headless (0: boot and exit)")
        ->capture_default_str();
    cli.add_option("--log-level", opt.logLevel, "debug, info, warning, error or off")
        ->capture_default_str();
    cli.add_option("--role", opt.role, "The human's side: hider or hunter")->capture_default_str();
    cli.add_option("--character", opt.character,
                   "Character id: 0 to 3 for a hider, 4 to 6 for a hunter (default the first)");
    cli.add_option("--bot", opt.bot, "Who takes the human's seat: play or idle")
        ->capture_default_str();
    cli.add_option("--trace", opt.trace, "Write the match events as JSON lines to this file");
    cli.add_flag("--dev", opt.dev, "Developer aids in the match: game-speed keys A, S and D");
    cli.add_option("--props", opt.props,
                   "Loadout taken into each match: up to three of bloodBag, speedShoes, "
                   "perspectivePowder, flashCamera, ITill, invisibleClothes, comma-separated");
    cli.add_option("--give-up-after", opt.giveUpAfter,
                   "Leave each match through the settings panel after this many seconds of play");
    cli.add_option("--window", opt.window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", opt.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_option("--screenshot", opt.screenshot,
                   "Play with the bot, fast-forward to --at seconds of game time, write a PNG");
    cli.add_option("--at", opt.at, "Game time of the screenshot, seconds")->capture_default_str();
    cli.add_option("--quit-after", opt.quitAfter,
                   "Close the window after this many seconds of real time (0: never)");
    cli.add_option("--fps-report", opt.fpsReport,
                   "Draw uncapped and write the frame rate (mean, 1% low, worst frame, pass "
                   "times) to this file as JSON when the window closes");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << cli.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "hideandseek: " << e.what() << "\n" << cli.help();
        return 2;
    }
    eng::LogLevel level;
    if (!ParseLogLevel(opt.logLevel, level)) {
        std::cerr << "hideandseek: unknown log level " << opt.logLevel << "\n" << cli.help();
        return 2;
    }
    auto usage = [&](const std::string& why) {
        std::cerr << "hideandseek: " << why << "\n" << cli.help();
        return 2;
    };
    if (opt.matches < 0) return usage("--matches must be 0 or more");
    if (opt.role != "hider" && opt.role != "hunter") return usage("--role must be hider or hunter");
    if (opt.character >= 0 || opt.character < -1) {
        bool hider = opt.role == "hider";
        int lo = hider ? 0 : 4, hi = hider ? 3 : 6;
        if (opt.character < lo || opt.character > hi) {
            return usage("--character must be " + std::to_string(lo) + " to " + std::to_string(hi) +
                         " for a " + opt.role);
        }
    }
    if (opt.bot != "play" && opt.bot != "idle") return usage("--bot must be play or idle");
    if (!opt.props.empty()) {
        static const std::set<std::string> kKeys = {
            "bloodBag",    "speedShoes", "perspectivePowder",
            "flashCamera", "ITill",      "invisibleClothes"};
        std::vector<std::string> keys = SplitProps(opt.props);
        std::set<std::string> seen;
        if (keys.size() > 3) return usage("--props takes at most three props");
        for (const std::string& k : keys) {
            if (!kKeys.count(k)) return usage("--props: unknown prop \"" + k + "\"");
            if (!seen.insert(k).second) return usage("--props: " + k + " is given twice");
        }
    }
    WindowOptions wopt;
    if (!opt.window.empty() && !ParseWindowSize(opt.window, wopt.width, wopt.height)) {
        return usage("--window must look like 1280x720");
    }
    if (!(opt.at >= 0)) return usage("--at must be 0 or more seconds");
    if (!(opt.quitAfter >= 0)) return usage("--quit-after must be 0 or more seconds");
    opt.botInWindow = !opt.headless && cli.count("--bot") > 0;
    wopt.quitAfter = opt.quitAfter;
    wopt.fpsReport = opt.fpsReport;
    wopt.fullscreen = opt.fullscreen;
    wopt.screenshot = opt.screenshot;
    wopt.at = opt.at;
    if (!opt.headless && !windowed) return usage("this build runs headless only: add --headless");
    eng::Log::SetLevel(level);
    return Boot(opt, windowed, wopt);
}

}  // namespace app
