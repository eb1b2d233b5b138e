// The language of the texts on screen: "zh", the game's own texts, or "en", their English from
// TextTable. The player chooses it in the settings panel (kept in the preference store under
// "language" for the next starts); `--lang` sets it for one run. Only what is drawn changes:
// the game keeps writing its Chinese texts, so tips in the trace, logs and the save file are
// the same in both languages.
#pragma once

#include <string>

namespace eng {
class Application;
class Preferences;
}  // namespace eng

class Language {
  public:
    static constexpr const char* kPrefKey = "language";

    // Shows the texts of `app` in `language` ("en"; anything else is "zh").
    static void Show(eng::Application& app, const std::string& language);
    // The language on screen now: "zh" or "en".
    static std::string Current(eng::Application& app);
    // The player's choice in the settings: shown at once and kept for the next starts.
    static void Choose(eng::Application& app, const std::string& language);
    // The language a start begins in: `commandLine` when it is "zh" or "en", else the kept
    // choice, else "zh".
    static std::string AtStart(const eng::Preferences& prefs, const std::string& commandLine);
    // A text in English: the table's translation, else the text as it is (so a text that the
    // table lacks still shows, in Chinese).
    static std::string ToEnglish(const std::string& zh);
};
