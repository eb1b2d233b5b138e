/*
 * Chains two fades on the warning image: the second starts when the first completes, one second in
 * all.
 */
#include "game/match/WarnPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"

void WarnPanel::Start() {
    Init();
    warnPanel = this;
}

void WarnPanel::WarnAni() {
    if (!imageWarn) return;
    eng::Ref<eng::ui::Image> image(imageWarn);
    eng::ui::FadeTo(imageWarn, 0.5f, 0.5f).OnComplete([image] {
        if (image) eng::ui::FadeTo(image.get(), 0.2f, 0.5f);
    });
}
