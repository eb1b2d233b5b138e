/*
 * Switches the drawn texts between Chinese and English by setting or clearing the translate
 * function of the app's text localization. Choose shows a language and stores it; AtStart only
 * works out which one to begin with, leaving the caller to pass it to Show.
 */
#include "content/texts/Language.h"

#include "content/texts/TextTable.h"
#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/ui/TextLocalization.h"

void Language::Show(eng::Application& app, const std::string& language) {
    auto& l10n = eng::ui::TextLocalization::Get(app);
    if (language == "en") {
        l10n.SetTranslate(&Language::ToEnglish);
    } else {
        l10n.SetTranslate(nullptr);
    }
}

std::string Language::Current(eng::Application& app) {
    // Without the service nothing is being translated, so the answer is "zh".
    auto* l10n = app.FindService<eng::ui::TextLocalization>();
    return l10n && l10n->translating() ? "en" : "zh";
}

void Language::Choose(eng::Application& app, const std::string& language) {
    // Normalised first, so "fr" is shown and stored as "zh".
    const std::string chosen = language == "en" ? "en" : "zh";
    Show(app, chosen);
    app.prefs().SetString(kPrefKey, chosen);
}

std::string Language::AtStart(const eng::Preferences& prefs, const std::string& commandLine) {
    if (commandLine == "zh" || commandLine == "en") return commandLine;
    return prefs.GetString(kPrefKey, "zh") == "en" ? "en" : "zh";
}

std::string Language::ToEnglish(const std::string& zh) {
    auto en = TextTable::English(zh);
    return en ? *en : zh;
}
