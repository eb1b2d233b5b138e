/*
 * Gives panels their shared plumbing: button wiring at wake, service pointers at start, and small
 * UI setters that skip a null target. A click travels from the button's listener through BtnClick
 * to the virtual OnBtnClick. Both SetFade overloads meet in Fade, which runs one tween or starts
 * the Pulse sequence. That sequence has one name per panel, so pulsing a second graphic ends the
 * pulse of the first.
 */
#include "game/framework/WindowManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/framework/AudioSvc.h"
#include "game/framework/ResSvc.h"
#include "game/framework/TimerSvc.h"

void WindowManager::OnAwake() {
    eng::Ref<WindowManager> self(this);
    for (eng::ui::Button* button : gameObject()->GetComponentsInChildren<eng::ui::Button>(true)) {
        eng::GameObject* go = button->gameObject();
        eng::Ref<eng::GameObject> pressed(go);
        button->onClick.AddListener([self, pressed] {
            // Both references are tested at click time, since the panel or the button may be
            // destroyed after the wiring.
            if (self && pressed) self->BtnClick(pressed.get());
        });
    }
}

void WindowManager::OnBtnClick(eng::GameObject* /*go*/) {}

void WindowManager::Init() {
    resSvc = ResSvc::Instance;
    timerSvc = TimerSvc::Instance;
    audioSvc = AudioSvc::Instance;
}

void WindowManager::BtnClick(eng::GameObject* go) {
    OnBtnClick(go);
}

void WindowManager::SetWndState(bool isActive) {
    // Compares the panel's own flag: under an inactive parent it can count as open while unseen.
    if (gameObject()->activeSelf() != isActive) gameObject()->SetActive(isActive);
}

void WindowManager::SetActive(eng::GameObject* go, bool isActive) {
    if (go) go->SetActive(isActive);
}

void WindowManager::SetActive(eng::Transform* trans, bool state) {
    if (trans) trans->gameObject()->SetActive(state);
}

void WindowManager::SetActive(eng::ui::RectTransform* rectTrans, bool state) {
    if (rectTrans) rectTrans->gameObject()->SetActive(state);
}

void WindowManager::SetActive(eng::ui::Image* img, bool state) {
    if (img) img->gameObject()->SetActive(state);
}

void WindowManager::SetActive(eng::ui::Text* txt, bool state) {
    if (txt) txt->gameObject()->SetActive(state);
}

void WindowManager::SetText(eng::ui::Text* txt, const std::string& context) {
    if (txt) txt->text = context;
}

void WindowManager::SetText(eng::Transform* trans, const std::string& context) {
    // An object without a Text component yields null, which the Text overload skips.
    if (trans) SetText(trans->gameObject()->GetComponent<eng::ui::Text>(), context);
}

void WindowManager::SetText(eng::ui::Text* txt, int num) {
    // No padding: 5 is shown as "5", not "05".
    SetText(txt, std::to_string(num));
}

void WindowManager::SetText(eng::Transform* trans, int num) {
    SetText(trans, std::to_string(num));
}

void WindowManager::SetSelectedImageColor(eng::ui::Image* image) {
    if (image) image->color = eng::Color(1.0f / 3.0f, 0.0f, 0.0f, 1.0f);
}

void WindowManager::SetDafaultImageColor(eng::ui::Image* image) {
    if (image) image->color = eng::Color::White();
}

void WindowManager::SetFade(eng::ui::Text* text, float time, bool isLoop) {
    Fade(text, time, isLoop);
}

void WindowManager::SetFade(eng::ui::Image* image, float time, bool isLoop) {
    Fade(image, time, isLoop);
}

void WindowManager::Fade(eng::ui::Graphic* target, float time, bool isLoop) {
    if (!target) return;
    // Comes before either branch, so a pulse cannot pull the alpha back down after a plain fade. A
    // null target returns earlier and leaves a running pulse alone.
    StopSequence("Pulse");
    if (!isLoop) {
        eng::ui::FadeTo(target, 1.0f, time);
        return;
    }
    StartSequence("Pulse", Pulse(target, time));
}

eng::Sequence WindowManager::Pulse(eng::Ref<eng::ui::Graphic> target, float time) {
    // Up to full alpha and down to 0.3, `time` each way, until the panel stops it or closes.
    while (target) {
        eng::ui::FadeTo(target.get(), 1.0f, time);
        co_await eng::Wait(time);
        // The graphic may have been destroyed during the wait; the loop condition makes the same
        // check after the second one.
        if (!target) break;
        eng::ui::FadeTo(target.get(), 0.3f, time);
        co_await eng::Wait(time);
    }
}

void WindowManager::StopCoroutine() {
    // Also ends sequences started by a subclass, such as GamePanel's clock.
    StopAllSequences();
}

void WindowManager::FindPlayerInput() {
    eng::Application& app = gameObject()->app();
    // Without a tagged object an earlier pointer is cleared, so test for null before use.
    playerInput = app.FindWithTag("Player") ? &app.input() : nullptr;
}
