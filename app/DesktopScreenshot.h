// F12 in the window: the frame is saved as a PNG in the player's pictures folder and a toast
// says where ("截图已保存：PATH"), or why it could not be saved.
#pragma once

#include <ctime>
#include <string>

namespace eng {
class Application;
}

namespace app {

// The XDG pictures folder: $XDG_PICTURES_DIR, else the XDG_PICTURES_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs; the file xdg-user-dir reads,
// "$HOME/..." expanded), else ~/Pictures. "" when not even $HOME is known.
std::string PicturesFolder();

// A new file name in `folder` for a screenshot taken at `when` (local time):
// "hideandseek-2026-12-24-143005.png", with "-2", "-3", ... when that file exists already.
std::string ScreenshotPath(const std::string& folder, std::time_t when);

// Makes F12 in the window save screenshots (Screen::onScreenshot).
void AddScreenshotKey(eng::Application& app);

}  // namespace app
