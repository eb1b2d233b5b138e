/*
 * Shows one notice box and hides it by a timer; Instance is set on waking and cleared only by its
 * holder.
 */
#include "game/adverts/ToastBox.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void ToastBox::Awake() {
    Instance = this;
}

void ToastBox::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ToastBox::Show(const std::string& message) {
    if (!box || !text) return;
    box->SetActive(true);
    text->text = message;
    box->transform().SetAsLastSibling();
    // Otherwise the earlier notice's timer would hide this one.
    CancelInvoke("Hide");
    Invoke("Hide", showSeconds, [this] { Hide(); });
}

void ToastBox::Hide() {
    if (box) box->SetActive(false);
}
