/*
 * Writes one progress value to both the text and the bar; 0.379 reads "37%".
 */
#include "game/match/LoadingPanel.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LoadingPanel::OnEnable() {
    if (textPrg) textPrg->text = "0%";
    if (imageProgress) imageProgress->SetFillAmount(0.0f);
}

void LoadingPanel::SetProgress(float prg) {
    // NaN or infinity counts as 0, because converting it to int is undefined.
    if (!std::isfinite(prg)) prg = 0.0f;
    if (textPrg) textPrg->text = std::to_string(static_cast<int>(std::floor(prg * 100.0f))) + "%";
    if (imageProgress) imageProgress->SetFillAmount(prg);
}
