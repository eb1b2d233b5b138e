/*
 * Plays each hint by handing its graphics to one shared helper, which chains two fades per
 * graphic. The calls return at once; the tweens do the rest.
 */
#include "game/match/TipPanel.h"

#include <initializer_list>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

namespace {

// Fade in over `in`, hold `hold`, fade out over `out`, for every graphic given.
void FadeInOut(std::initializer_list<eng::ui::Graphic*> graphics, float in, float hold, float out) {
    for (eng::ui::Graphic* g : graphics) {
        if (!g) continue;
        eng::Ref<eng::ui::Graphic> target(g);
        // The hold is the delay of the second fade: 0.8, 0.5 and 0.8 make 2.1 s for the start
        // hint.
        eng::ui::FadeTo(g, 1.0f, in).OnComplete([target, hold, out] {
            if (target) eng::ui::FadeTo(target.get(), 0.0f, out).SetDelay(hold);
        });
    }
}

}  // namespace

void TipPanel::Start() {
    WindowManager::Start();
    tipPanel = this;
}

void TipPanel::SetSartTipAni() {
    FadeInOut({textStartTip}, 0.8f, 0.5f, 0.8f);
}

void TipPanel::SetTaskAni() {
    FadeInOut({imageTask, textModel, textTask}, 0.8f, 0.5f, 0.8f);
}

void TipPanel::SetTipAni() {
    FadeInOut({textTip, imageTip}, 0.5f, 0.5f, 0.5f);
}
