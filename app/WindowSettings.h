// The window as the player left it, kept in the preference store across starts: its size,
// position and fullscreen (the language is kept beside it, see content/texts/Language.h). The
// music and effect switches are not kept: every start begins with sound on.
//
// Keys: "window_width", "window_height", "window_x", "window_y" (ints, points) and
// "window_fullscreen" (0 or 1). Values out of their range are ignored, so a hand-edited or
// damaged store gives the default window, never a broken one.
#pragma once

namespace eng {
class Preferences;
struct WindowPlacement;
}  // namespace eng

namespace app {

struct WindowOptions;

// Fills what the command line left open (`sizeGiven`, `fullscreenGiven`) from the store.
void RestoreWindow(const eng::Preferences& prefs, WindowOptions& options);

// Writes the window as it is now.
void RememberWindow(eng::Preferences& prefs, const eng::WindowPlacement& window);

}  // namespace app
