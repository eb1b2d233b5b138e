// Plays whole matches headless: from the menu's start (role, character, load "Game") through the
// intro, the guide, play and the settlement, back to "Main", with a bot in the human's seat.
// Prints one line per match and a summary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PlayerData;
namespace eng {
class Application;
class HeadlessLoop;
}  // namespace eng

namespace app {

struct MatchOptions {
    bool hider = true;
    int character = 0;  // catalogue id: 0..3 for a hider, 4..6 for a hunter
    int matches = 1;
    std::string bot = "play";  // "play" or "idle"
    uint64_t seed = 1;
    double giveUpAfter = -1;  // seconds of play after which the bot leaves the match (< 0: never)
    std::vector<std::string> props;  // loadout keys taken into each match
};

struct MatchResult {
    bool finished = false;  // reached the settlement (or gave up) within the time limit
    bool won = false;
    std::string reason;
    double playTime = 0;  // seconds from the start of play to the end of the match
    int machines = 0;
    int eliminations = 0;
    int points = 0;
    int level = 0;
    int levelPrg = 0;
};

// Starts a match from the hub by pressing the menus' buttons: the side, the character, the
// loadout props and the start. False (with a line on stderr) when a button did not answer.
bool StartFromMenus(eng::Application& app, eng::HeadlessLoop& loop, const MatchOptions& options);

// Puts the bot in the human's seat (an object that survives scene loads).
void AddBot(eng::Application& app, const std::string& mode);

// The stock field of a loadout prop in the save data; nullptr for an unknown key.
int* PropStock(PlayerData& data, const std::string& key);

// On the desktop: mouse capture while the character moves, Escape to the pause menu, and keys
// for the character's on-screen buttons (shown on them).
void AddDesktopControls(eng::Application& app);

// Runs `options.matches` matches in `app` (booted, "Main" loaded) and prints their lines.
// Returns 0, 1 when a match did not finish in its time limit, 2 when a loadout prop is not in
// stock or the character is locked (nothing is played or written then).
int RunMatches(eng::Application& app, const MatchOptions& options);

// One line of the per-match output.
std::string FormatMatchLine(int index, const MatchOptions& o, const MatchResult& r);

}  // namespace app
