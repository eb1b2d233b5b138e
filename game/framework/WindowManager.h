// The panel base: every panel of the game is a UI object with one WindowManager subclass on it.
// A panel is open while its object is active; opening logic that must run at every opening
// belongs in OnEnable, since Awake (the button wiring) runs once at the first activation and
// Start once after it.
//
// Wiring: when it wakes, the base adds a listener to every button under the panel (inactive
// ones and the panel's own object included, in hierarchy order) that reports the pressed
// button's object to OnBtnClick, where a subclass dispatches on its name ("cancel_btn"). A
// subclass that overrides Awake without calling OnAwake gets no wiring; one that overrides
// OnAwake calls the base to keep it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Sequence.h"

namespace eng {
class GameObject;
class Transform;
namespace ui {
class Image;
class Graphic;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

class ResSvc;
class TimerSvc;
class AudioSvc;

class WindowManager : public eng::Behaviour {
  public:
    // The player's input state, filled only by FindPlayerInput.
    eng::InputState* playerInput = nullptr;
    // The persistent services, filled by Init when the panel starts.
    ResSvc* resSvc = nullptr;
    TimerSvc* timerSvc = nullptr;
    AudioSvc* audioSvc = nullptr;

    // The creation step: OnAwake. Subclasses that override it replace the wiring.
    void Awake() override { OnAwake(); }
    // Wires every button under the panel to BtnClick.
    virtual void OnAwake();
    // The click handler: nothing in the base.
    virtual void OnBtnClick(eng::GameObject* go);
    // The start step: Init. Subclasses that override it call the base first.
    void Start() override { Init(); }
    // Takes ResSvc, TimerSvc and AudioSvc from their Instance.
    virtual void Init();

    // Reports `go` to OnBtnClick.
    void BtnClick(eng::GameObject* go);
    // Opens or closes the panel, only when that changes anything: opening an open panel does
    // not run its opening again.
    void SetWndState(bool isActive = true);

    void SetActive(eng::GameObject* go, bool isActive = true);
    void SetActive(eng::Transform* trans, bool state = true);
    void SetActive(eng::ui::RectTransform* rectTrans, bool state = true);
    void SetActive(eng::ui::Image* img, bool state = true);
    void SetActive(eng::ui::Text* txt, bool state = true);
    void SetText(eng::ui::Text* txt, const std::string& context = "");
    void SetText(eng::Transform* trans, const std::string& context = "");
    void SetText(eng::ui::Text* txt, int num);
    void SetText(eng::Transform* trans, int num);
    // Dark red (1/3, 0, 0), opaque.
    void SetSelectedImageColor(eng::ui::Image* image);
    void SetDafaultImageColor(eng::ui::Image* image);
    // isLoop false: fade the alpha to 1 over `time` and stop the pulse. isLoop true: pulse
    // between 1 and 0.3, `time` each way, until the panel stops its sequences or closes.
    void SetFade(eng::ui::Text* text, float time, bool isLoop);
    void SetFade(eng::ui::Image* image, float time, bool isLoop);
    // Stops every timed sequence of the panel (the pulse among them).
    void StopCoroutine();
    // playerInput = the input state, when an object tagged "Player" exists.
    void FindPlayerInput();

  private:
    void Fade(eng::ui::Graphic* target, float time, bool isLoop);
    eng::Sequence Pulse(eng::Ref<eng::ui::Graphic> target, float time);
};
