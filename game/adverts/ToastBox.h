// The short on-screen notice the phone platform shows for the advert bridge ("恭喜获得奖励"):
// on a desktop no platform answers, so our own UI shows it near the bottom of the screen for a
// couple of seconds. A new notice replaces the shown one and gets its own full time.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Text;
}

class ToastBox : public eng::Behaviour {
  public:
    static inline ToastBox* Instance = nullptr;

    eng::GameObject* box = nullptr;  // the notice's backdrop, hidden between notices (template)
    eng::ui::Text* text = nullptr;   // its text (template)
    float showSeconds = 2.0f;        // how long a notice stays [limit: > 0]

    void Awake() override;
    void OnDestroy() override;
    // Shows `message` now, above its siblings, for `showSeconds`.
    void Show(const std::string& message);
    void Hide();
};
