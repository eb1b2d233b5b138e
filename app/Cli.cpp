/*
 * Turns the command line into one run of the game, in a window or headless. Run fills an Options,
 * rebuilds the menu verbs in the order they were typed and refuses bad values before the data
 * folder is touched. Boot then checks the save, makes the folder, opens the trace, starts the
 * first scene, plays the verbs, and hands the application to the windowed runner or to the
 * headless matches. The trace, the calendar date and the record of failed writes are not part of
 * the application, so they are reset or closed here for every run in the same process.
 */
#include "app/Cli.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/MatchRunner.h"
#include "app/MenuPilot.h"
#include "app/MenuVerbs.h"
#include "app/Preflight.h"
#include "app/Report.h"
#include "app/Windowed.h"
#include "content/Content.h"
#include "content/texts/Language.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/ai/AiGeneration.h"
#include "game/data/Data.h"
#include "game/menus/Calendar.h"

namespace app {

namespace {

// CLI11 writes into these fields by reference, so their initial values are the defaults. Some hold
// a value outside the valid range for "not given": -1 for character and giveUpAfter, empty text
// for the file names.
struct Options {
    bool headless = false;
    uint64_t seed = 1;
    std::string seedText = "1";  // --seed as typed, checked by ParseSeed
    std::string dataDir;
    int matches = 1;
    std::string logLevel = "warning";
    std::string role = "hider";
    int character = -1;  // -1: the first character of the role
    std::string bot = "play";
    std::string trace;
    std::string report;
    bool dev = false;
    std::string props;
    double giveUpAfter = -1;
    std::string window;
    bool fullscreen = false;
    std::string screenshot;
    double at = 20.0;
    std::string ai;    // empty: the choice saved in the preference store (direct at first)
    std::string lang;  // "" the kept choice
    std::string menu;  // --menu: the menu state of a screenshot
    std::vector<MenuVerb> verbs;  // the menu verbs, in command-line order
    bool botInWindow = false;     // --bot given without --headless: the bot plays in the window
    double quitAfter = 0;
    std::string fpsReport;
};

// The loadout's keys (app/MenuVerbs.h: SplitList).
std::vector<std::string> SplitProps(const std::string& text) {
    return SplitList(text);
}

// Names are matched exactly, in lower case. For an unknown name `out` is left as it was, so a
// caller must not read it after false.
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

// Relies on the checks in Run: a known role, a character that fits it, and a `windowed` that is
// not null unless the run is headless. Returns the exit code of the run.
int Boot(const Options& opt, WindowedRunner windowed, const WindowOptions& wopt) {
    eng::AppConfig config;
    config.seed = opt.seed;
    config.dataDir = eng::ResolveDataDir(opt.dataDir);
    std::string error;
    // Headless matches take the loadout out of the save and play a character that must be
    // unlocked: refused before the folder is made. Menu verbs may buy or unlock first; then
    // the match start checks the same after them.
    const bool playsWithProps = opt.headless && opt.matches > 0 && opt.verbs.empty();
    // In a window, with menu verbs or with `--matches 0`, the loadout stays empty and the
    // character -1, so neither is checked at this point.
    const std::vector<std::string> loadout =
        playsWithProps ? SplitProps(opt.props) : std::vector<std::string>{};
    // Example: `--role hunter` without `--character` checks character 4. The rule must stay the
    // same as for m.character below, or the check would look at another character than the match
    // plays.
    const int character =
        playsWithProps ? (opt.character >= 0 ? opt.character : (opt.role == "hider" ? 0 : 4)) : -1;
    // Has to come before EnsureWritableDir, so that a refused run leaves no new folder behind.
    if (int rc = CheckBeforeWriting(config.dataDir, loadout, opt.trace, &error, character)) {
        std::fprintf(stderr, "hideandseek: %s\n", error.c_str());
        return rc;
    }
    if (!eng::files::EnsureWritableDir(config.dataDir, &error)) {
        std::fprintf(stderr, "hideandseek: %s\n", error.c_str());
        return 2;
    }
    // Opened before the application is built, so that events from its start and from the first
    // scene can be recorded too.
    if (!opt.trace.empty() && !eng::Trace::Open(opt.trace)) {
        std::fprintf(stderr, "hideandseek: cannot write the trace file %s\n", opt.trace.c_str());
        return 2;
    }
    // Declared outside the block because the application is destroyed at the block's end, while
    // the result is still needed for the verdict.
    int rc = 0;
    // An earlier run in this process may have left a date, so it is cleared first. The verbs are
    // consulted before the application is built, so that a date taken from them already holds
    // while the first scene starts.
    Calendar::SetToday(std::nullopt);
    ApplyLeadingToday(opt.verbs);
    {
        eng::Application application(config);
        AiGeneration ai;
        // Stored before the first scene loads, so that this run and later ones without `--ai` find
        // the choice in the preferences.
        if (ParseAiGeneration(opt.ai, ai)) SaveAiGeneration(application.prefs(), ai);
        content::RegisterAll(application, opt.dev);
        Language::Show(application, Language::AtStart(application.prefs(), opt.lang));
        application.LoadScene(content::kFirstScene);
        // A windowed run uses this headless loop as well: the first scene is started and the menu
        // verbs are played with it before the window opens.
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
        // The menu verbs first, in a window too (before it opens), so that a screenshot shows
        // what they did.
        if (!opt.verbs.empty()) RunMenuVerbs(application, loop, opt.verbs);
        if (!opt.headless) {
            // In a window the game opens on the hub. A screenshot presses the menus' buttons
            // by itself: to the menu state asked for, or into a match that the bot plays.
            AddDesktopControls(application);
            // Without `--screenshot` or `--bot` the player has the controls, and neither bot nor
            // pilot is added.
            if (!wopt.screenshot.empty() || opt.botInWindow) {
                std::vector<std::string> presses;
                if (!opt.menu.empty()) {
                    // A menu picture never enters a match, so no bot is created for it.
                    MenuStatePresses(opt.menu, m.hider, presses);
                } else {
                    AddBot(application, opt.bot);
                    presses = StartPresses(m);
                }
                AddMenuPilot(application, presses);
            }
            rc = windowed(application, wopt);
        } else if (opt.matches > 0) {
            // The report must listen while the matches run and be stopped before its table is
            // read. With `--matches 0` this branch is skipped: the run boots, plays its verbs and
            // leaves rc at 0.
            Report report(opt.role);
            if (!opt.report.empty()) report.Listen();
            rc = RunMatches(application, m);
            if (!opt.report.empty()) {
                report.Stop();
                std::printf("%s", report.Table().c_str());
                std::fflush(stdout);
                if (!report.Write(opt.report)) {
                    std::fprintf(stderr, "hideandseek: cannot write the report %s\n",
                                 opt.report.c_str());
                    // A failed report gives 3 only when the matches gave 0; the 1 of an unfinished
                    // match or the 2 of a refused start is kept.
                    if (rc == 0) rc = 3;
                }
            }
        }
    }
    // The order matters: the application is gone, then the trace is closed, and only then is the
    // verdict asked for, so that trouble with the last writes can still change the exit code.
    eng::Trace::Close();
    Calendar::SetToday(std::nullopt);
    return VerdictOnWrites(rc, opt.trace);
}

}  // namespace

// A refused value ends the run with 2 and the help text before Boot can write anything. When
// several values are wrong, the order of the checks decides which one is reported.
int Run(int argc, char** argv, WindowedRunner windowed) {
    // The record covers the whole process; without the reset, a failed write of an earlier run
    // could spoil this run's exit code.
    eng::files::ResetFailedWrites();
    CLI::App cli{"Hide and Seek at School"};
    cli.set_version_flag("--version", "hideandseek " HS_VERSION);
    Options opt;
    cli.add_flag("--headless", opt.headless,
                 "Run without a window or sound, at a fixed frame time");
    cli.add_option("--seed", opt.seedText, "Seed of the random generator (0 to 2^64-1)")
        ->capture_default_str();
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
    cli.add_option("--bot", opt.bot,
                   "Who takes the human's seat: play, idle or careless (plays, never struggles)")
        ->capture_default_str();
    cli.add_option("--trace", opt.trace, "Write the match events as JSON lines to this file");
    cli.add_option("--report", opt.report,
                   "Headless: write the run's figures (endings, decodes, rescues, stuck time per "
                   "actor kind) as one JSON object to this file, and print them as a table");
    cli.add_flag("--dev", opt.dev, "Developer aids in the match: game-speed keys A, S and D");
    cli.add_option("--props", opt.props,
                   "Loadout taken into each match: up to three of bloodBag, speedShoes, "
                   "perspectivePowder, flashCamera, ITill, invisibleClothes, comma-separated");
    // The option is kept because the value alone cannot tell a typed -1 from the default -1. Its
    // count can, so a typed -1 is refused below.
    CLI::Option* giveUpOption = cli.add_option(
        "--give-up-after", opt.giveUpAfter,
        "Leave each match through the settings panel after this many seconds of play");
    cli.add_option("--window", opt.window, "Window size WxH (default 1280x720)");
    cli.add_flag("--fullscreen", opt.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_option("--screenshot", opt.screenshot,
                   "Play with the bot, fast-forward to --at seconds of game time, write a PNG");
    cli.add_option("--ai", opt.ai,
                   "Which AI plays the matches: direct or fsm (kept for later runs; first direct)");
    cli.add_option("--at", opt.at, "Game time of the screenshot, seconds")->capture_default_str();
    cli.add_option("--quit-after", opt.quitAfter,
                   "Close the window after this many seconds of real time (0: never)");
    cli.add_option("--fps-report", opt.fpsReport,
                   "Draw uncapped and write the frame rate (mean, 1% low, worst frame, pass "
                   "times) to this file as JSON when the window closes");
    cli.add_option("--lang", opt.lang,
                   "Language of the texts for this run: zh or en (default the one chosen in the "
                   "settings, else zh)");
    cli.add_option("--menu", opt.menu,
                   "Screenshot of a menu instead of a match: hub, side, characters, "
                   "character-store, prop-store, sign-in, chests or settings");
    // The menu verbs: repeatable, run in the order given (app/MenuVerbs.h).
    int flagCount = 0;
    std::vector<std::string> verbValues;
    struct VerbOption {
        CLI::Option* option;
        const char* name;
        bool takesValue;
    };
    std::vector<VerbOption> verbOptions;
    auto verbFlag = [&](const char* name, const char* help) {
        verbOptions.push_back(
            {cli.add_flag(std::string("--") + name, flagCount, help), name, false});
    };
    auto verbOption = [&](const char* name, const char* help) {
        verbOptions.push_back(
            {cli.add_option(std::string("--") + name, verbValues, help)->type_size(1), name, true});
    };
    verbFlag("sign-in", "Menu: take today's sign-in gift");
    verbFlag("sign-in-video", "Menu: take today's sign-in gift through the video button");
    verbOption("open-chests", "Menu: open N free chests");
    verbFlag("super-box", "Menu: open a super box through the video button");
    verbOption("buy", "Menu: buy these props in the prop store (KEY[,KEY])");
    verbFlag("coin-video", "Menu: the prop store's 2000-coin video");
    verbOption("unlock-fragments", "Menu: unlock character ID with its fragments");
    verbOption("unlock-video", "Menu: unlock character ID through the video button");
    verbOption("today", "The calendar date the game sees from here on (YYYY-MM-DD)");

    try {
        // CLI11 throws help and version requests as exceptions derived from ParseError, so their
        // handlers must stand before the general one; after it, `--help` would end as an error
        // with 2.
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
    // The verbs in the order they were given, each with its own value.
    std::map<CLI::Option*, size_t> taken;
    // An option is listed once for each time it was given. Example: `--buy bloodBag --sign-in
    // --buy ITill` lists buy, sign-in, buy; `taken` for buy goes from 0 to 1 to 2, so the first
    // verb gets bloodBag and the second ITill.
    for (CLI::Option* o : cli.parse_order()) {
        for (const VerbOption& verb : verbOptions) {
            if (verb.option != o) continue;
            MenuVerb v{verb.name, ""};
            if (verb.takesValue) {
                const std::vector<std::string>& results = o->results();
                size_t& next = taken[o];
                // The bound keeps a verb without a value from reading past the results; its
                // argument stays empty and goes on to CheckMenuVerbs.
                if (next < results.size()) v.arg = results[next++];
            }
            opt.verbs.push_back(v);
        }
    }
    eng::LogLevel level;
    // Parsed with the other checks but applied only just before Boot, so a refused command line
    // leaves the log level alone.
    if (!ParseLogLevel(opt.logLevel, level)) {
        std::cerr << "hideandseek: unknown log level " << opt.logLevel << "\n" << cli.help();
        return 2;
    }
    auto usage = [&](const std::string& why) {
        std::cerr << "hideandseek: " << why << "\n" << cli.help();
        return 2;
    };
    if (opt.matches < 0) return usage("--matches must be 0 or more");
    std::string seedWhy;
    // The seed arrives as text so that ParseSeed can judge the full range and word the refusal
    // itself. opt.seed gets the typed value only here.
    if (!ParseSeed(opt.seedText, opt.seed, &seedWhy)) return usage(seedWhy);
    if (giveUpOption->count() > 0 && !(std::isfinite(opt.giveUpAfter) && opt.giveUpAfter >= 0)) {
        return usage("--give-up-after must be 0 or more seconds");
    }
    if (!opt.screenshot.empty() && opt.headless) {
        return usage("--screenshot needs a window: leave out --headless");
    }
    if (opt.role != "hider" && opt.role != "hunter") return usage("--role must be hider or hunter");
    // True for everything but -1, the mark for the first character of the role. Example: for a
    // hunter lo is 4 and hi is 6, so `--character 2` is refused; -5 is refused for both roles.
    if (opt.character >= 0 || opt.character < -1) {
        bool hider = opt.role == "hider";
        int lo = hider ? 0 : 4, hi = hider ? 3 : 6;
        if (opt.character < lo || opt.character > hi) {
            return usage("--character must be " + std::to_string(lo) + " to " + std::to_string(hi) +
                         " for a " + opt.role);
        }
    }
    if (opt.bot != "play" && opt.bot != "idle" && opt.bot != "careless")
        return usage("--bot must be play, idle or careless");
    // This `ai` only serves the test; Boot parses the text again when it saves the choice.
    if (AiGeneration ai; !opt.ai.empty() && !ParseAiGeneration(opt.ai, ai)) {
        return usage("--ai must be direct or fsm");
    }
    if (!opt.props.empty()) {
        // Only the form of the list is checked here: at most three names, each spelled as in
        // Data::kPropKeys, none twice (the second insert reports false). Whether a prop is in
        // stock depends on the save and is asked later.
        static const std::set<std::string> kKeys(std::begin(Data::kPropKeys),
                                                 std::end(Data::kPropKeys));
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
    // NaN fails every comparison, so `!(at >= 0)` refuses it where `at < 0` would let it pass;
    // isfinite stops infinity as well.
    if (!(opt.at >= 0) || !std::isfinite(opt.at)) return usage("--at must be 0 or more seconds");
    if (!opt.lang.empty() && opt.lang != "zh" && opt.lang != "en") {
        return usage("--lang must be zh or en");
    }
    // A typed 1280x720 gives the same numbers as the default, so the runner is told separately
    // that a size was asked for.
    wopt.sizeGiven = !opt.window.empty();
    wopt.fullscreenGiven = opt.fullscreen;
    if (!(opt.at >= 0)) return usage("--at must be 0 or more seconds");
    if (std::string why = CheckMenuVerbs(opt.verbs); !why.empty()) return usage(why);
    {
        // Only the yes or no counts here, so the presses are thrown away and the side is fixed to
        // true. Boot builds them again for the real role.
        std::vector<std::string> presses;
        if (!opt.menu.empty() && !MenuStatePresses(opt.menu, true, presses)) {
            return usage(
                "--menu must be hub, side, characters, character-store, prop-store, "
                "sign-in, chests or settings");
        }
        if (!opt.menu.empty() && opt.screenshot.empty()) return usage("--menu needs --screenshot");
    }
    if (!(opt.quitAfter >= 0)) return usage("--quit-after must be 0 or more seconds");
    // opt.bot holds "play" even when nothing was typed, so only the option's count shows that the
    // bot was asked for.
    opt.botInWindow = !opt.headless && cli.count("--bot") > 0;
    wopt.quitAfter = opt.quitAfter;
    wopt.fpsReport = opt.fpsReport;
    wopt.fullscreen = opt.fullscreen;
    wopt.screenshot = opt.screenshot;
    wopt.at = opt.at;
    // Boot calls the runner without testing it, so a null one has to be stopped here.
    if (!opt.headless && !windowed) return usage("this build runs headless only: add --headless");
    // Ends with 1 and without the help text, because the command line itself is right.
    if (!opt.headless && !HasDisplay()) {
        std::cerr << "hideandseek: no display to open a window on (DISPLAY and WAYLAND_DISPLAY "
                     "are not set); add --headless to play without one\n";
        return 1;
    }
    eng::Log::SetLevel(level);
    return Boot(opt, windowed, wopt);
}

}  // namespace app
