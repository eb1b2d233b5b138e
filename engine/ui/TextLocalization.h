// The language texts show in. The game writes its texts in one language; a translation set
// here turns each into the language on screen at the moment it is drawn (Text::Runs), while
// Text::text keeps what the game set, so game logic, logs, traces and saves never see the
// language. Unset, every text shows as written.
//
// Costs: one hash lookup per drawn text and frame; a text is translated once and cached (the
// cache is dropped when the translation changes, and when it passes 4096 entries, which the
// ever-changing clock and counter texts would otherwise grow without end).
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Application.h"

namespace eng::ui {

class TextLocalization : public Service {
  public:
    explicit TextLocalization(Application&) {}
    static TextLocalization& Get(Application& app) { return app.GetService<TextLocalization>(); }

    // Source text -> the text to show. nullptr shows texts as written.
    using Translate = std::function<std::string(const std::string&)>;
    void SetTranslate(Translate translate);
    bool translating() const { return static_cast<bool>(translate_); }

    // What a text written as `source` shows now.
    const std::string& Shown(const std::string& source);

  private:
    Translate translate_;
    std::unordered_map<std::string, std::string> cache_;
};

}  // namespace eng::ui
