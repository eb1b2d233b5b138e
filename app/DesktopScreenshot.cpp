/*
 * Saves the window's frame as a PNG when the screenshot callback fires, and reports the outcome in
 * the log and, if there is one, in a toast. The callback finds the folder, makes sure it can be
 * written to, picks an unused file name and writes the image, in that order. An empty path stands
 * for failure from any of these steps, with the reason in the error text.
 */
#include "app/DesktopScreenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Screen.h"
#include "game/adverts/ToastBox.h"

namespace app {

namespace {

// An unset variable and an empty one both give "", so callers need a single test.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// XDG_PICTURES_DIR="$HOME/Bilder" from a user-dirs.dirs file; "" when it has none. Only the
// forms the file's own format allows: an absolute path or one starting with $HOME/.
std::string FromUserDirs(const std::string& file, const std::string& home) {
    // A file that cannot be opened yields no lines, so the result is "" as for a file without the
    // entry.
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        // The key with its "=" must be the first thing after the blanks, which also passes over
        // lines that begin with "#".
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"') continue;
        size_t close = value.find('"', 1);
        if (close == std::string::npos) continue;
        // Example: "$HOME/Bilder" in quotes loses them here; with HOME=/home/me, the five
        // characters of $HOME are then replaced and /home/me/Bilder remains.
        value = value.substr(1, close - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            value = home + value.substr(5);
        }
        if (value.empty() || value.front() != '/') continue;
        // The file writes "$HOME/" for "no pictures folder of its own": the home folder itself.
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        return value;
    }
    return "";
}

}  // namespace

std::string PicturesFolder() {
    std::string dir = Env("XDG_PICTURES_DIR");
    if (!dir.empty() && dir.front() == '/') return dir;
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    // A relative path counts as not set, as for the pictures folder above.
    if (config.empty() || config.front() != '/') config = home.empty() ? "" : home + "/.config";
    if (!config.empty()) {
        dir = FromUserDirs(config + "/user-dirs.dirs", home);
        if (!dir.empty()) return dir;
    }
    return home.empty() ? "" : home + "/Pictures";
}

std::string ScreenshotPath(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    const std::string base = folder + "/hideandseek-" + stamp;
    std::string path = base + ".png";
    // Only looks for a free name and reserves nothing, so the file should be written right away.
    // The first name has no number; the next tries end in -2 and -3.
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = base + "-" + std::to_string(n) + ".png";
    }
    return path;
}

void AddScreenshotKey(eng::Application& app) {
    // The folder is looked up anew for each screenshot, and nothing is captured, so the callback
    // holds no reference to `app`.
    eng::Screen::Get(app).onScreenshot = [](const std::vector<uint8_t>& rgba, int w, int h) {
        std::string error;
        std::string folder = PicturesFolder();
        std::string path;
        if (folder.empty()) {
            error = "no pictures folder (HOME is not set)";
        } else if (eng::files::EnsureWritableDir(folder, &error)) {
            path = ScreenshotPath(folder, std::time(nullptr));
            // Clearing the path turns a failed write into the failure case below, with `error`
            // filled by WritePng.
            if (!eng::WritePng(path, w, h, rgba, &error)) path.clear();
        }
        if (!path.empty()) {
            LOG_INFO("screenshot saved: {}", path);
        } else {
            LOG_WARN("screenshot not saved: {}", error);
        }
        if (ToastBox::Instance) {
            ToastBox::Instance->Show(path.empty() ? "截图保存失败：" + error
                                                  : "截图已保存：" + path);
        }
    };
}

}  // namespace app
