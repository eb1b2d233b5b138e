// The menu scene "Main", the first scene of a run: its camera, the persistent managers (the
// sound service with the game's clips, the icon and effect pools, the character catalogue and
// the level rewards) and the advert bridge with its placeholders. Loading "Main" again makes
// second managers and a second bridge, which destroy themselves; the first ones, alive since
// the start, keep their state and the music playing.
#pragma once

namespace eng {
class Application;
}

namespace content {

void BuildMainScene(eng::Application& app);

}  // namespace content
