// The menu verbs of the command line: each opens a menu panel from the hub and presses its
// buttons as a person would, then prints one line of what the save holds afterwards. They run
// in the order given, before any match:
//   --sign-in                the sign-in calendar's current day cell
//   --sign-in-video          the calendar's video button
//   --open-chests N          the free chests' ordinary box, N times (each box closed after)
//   --super-box              the free chests' video box
//   --buy KEY[,KEY]          the prop store's buy button of each prop, in order
//   --coin-video             the prop store's 2000-coin video
//   --unlock-fragments ID    the character store's fragment unlock of character ID
//   --unlock-video ID        the character store's video unlock of character ID
//   --today YYYY-MM-DD       the calendar date the game sees from then on
// What the menus refuse (a second sign-in the same day, too few coins, too few fragments) is
// reported on the verb's line and changes nothing; it is not an error.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Application;
class HeadlessLoop;
}  // namespace eng

namespace app {

struct MenuVerb {
    std::string name;  // the option without its dashes: "sign-in", "open-chests", ...
    std::string arg;   // its value ("" for the flags)
};

// "" when every verb's argument is usable, else the usage message of the first that is not.
std::string CheckMenuVerbs(const std::vector<MenuVerb>& verbs);
// Sets the date the game sees from the `--today` verbs that come before any other verb, so
// that the first opening of a panel already sees it.
void ApplyLeadingToday(const std::vector<MenuVerb>& verbs);
// Runs the verbs in order in the booted application (hub open) and prints their lines.
void RunMenuVerbs(eng::Application& app, eng::HeadlessLoop& loop,
                  const std::vector<MenuVerb>& verbs);
// What the save holds: coins, the two day counters, free boxes and dates, unlocked characters,
// fragments and prop stock, as "key=value" pairs.
std::string SaveLine(eng::Application& app);

}  // namespace app
