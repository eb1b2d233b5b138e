#include "game/adverts/ADManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/adverts/ADCallback.h"
#include "game/adverts/ToastBox.h"
#include "game/match/GameSys.h"

ADManager* ADManager::_instance = nullptr;

namespace {

// Adding 0.5 before the cast rounds to the nearest microsecond for values from 0 up: 0.0166667 s
// gives 16667.
int64_t Micros(float seconds) {
    return static_cast<int64_t>(static_cast<double>(seconds) * 1e6 + 0.5);
}

float Seconds(int64_t micros) {
    return static_cast<float>(static_cast<double>(micros) * 1e-6);
}

// Runs a copy of a request's action: the action may start the next request, which replaces it.
void RunCopy(const std::function<void()>& action) {
    if (!action) return;
    auto copy = action;
    copy();
}

}  // namespace

void ADManager::Awake() {
    LOG_INFO("ADManager Awake");
    // The first instance stays in charge; a later one destroys its own object before it asks the
    // platform anything.
    if (_instance && _instance != this) {
        gameObject()->app().Destroy(gameObject());
        return;
    }
    _instance = this;
    gameObject()->DontDestroyOnLoad();
    // Must precede getGGType, which reads isGuoNei to choose between the platform's own type and
    // 3.
    isGuoNei = Locale_area != gnhw::EN;
    ggtype = getGGType();
    LOG_INFO("==ggtype=={}", ggtype);
}

void ADManager::OnDestroy() {
    // A discarded duplicate passes through here too and must not clear the pointer to the
    // surviving instance.
    if (_instance == this) _instance = nullptr;
}

int ADManager::getGGType() {
    int type = 0;
    auto& bridge = gameObject()->app().GetService<eng::PhoneBridgeService>().bridge();
    // Returns before the market check, so a build outside the home market also gets 0 when no
    // platform answers.
    if (!bridge.CallActivityInt("getGGtype", type)) return 0;  // no platform: no adverts
    if (!isGuoNei) type = 3;
    return type;
}

void ADManager::Start() {
    if (_instance != this) return;  // a second bridge on its way out
    LOG_INFO("ADManager Start");
    // The toast's argument list with room for a long notice, so the first notice in play (a
    // revive's reward) builds nothing.
    toastArgs_.assign(1, std::string());
    std::get<std::string>(toastArgs_[0]).reserve(kToastRoom);
    if (ggtype >= 1 && ggtype <= 3) insertTimeLimit = kInsertLimits[ggtype - 1];
    eng::Transform& t = transform();
    eng::Transform* logo = t.Find("Canvas_AD/Image");
    eng::Transform* banner = t.Find("Canvas_AD/ADTest/bannerTest");
    logoimg = logo ? logo->gameObject() : nullptr;
    banerobj = banner ? banner->gameObject() : nullptr;
    PlaceBanner();
    if (logoimg) {
        if (isGuoNei) {
            logoimg->SetActive(true);
            eng::Ref<eng::GameObject> shown(logoimg);
            Invoke("logo", 2.5f, [shown] {
                if (shown) shown->SetActive(false);
            });
        } else {
            logoimg->SetActive(false);
        }
    }
    showBanner();
}

void ADManager::PlaceBanner() {
    // The banner sits on the bottom edge: its pivot goes to half its own height.
    if (!banerobj) return;
    auto* rect = banerobj->GetComponent<eng::ui::RectTransform>();
    if (!rect) return;
    eng::ui::Rect world = rect->GetWorldRect();
    // With height 100, world.y 30 and pivot 0.5 the pivot is at 80; it belongs at 50, so the
    // position changes by -30.
    float pivotY = world.y + rect->pivot.y * world.height;
    rect->anchoredPosition.y += world.height * 0.5f - pivotY;
}

void ADManager::Update() {
    const int64_t dt = Micros(gameObject()->app().unscaledDeltaTime());
    // Counts down only while positive and may stop a little below zero; StartInsert takes anything
    // not above zero as over.
    if (insertLeftUs_ > 0) {
        insertLeftUs_ -= dt;
        insertTimeCount = Seconds(insertLeftUs_);
    }
    bannerAccUs_ += dt;
    if (bannerAccUs_ >= Micros(bannertimejg)) {
        // Restarts from zero and drops any overshoot, so a period is a whole number of frames: 15
        // s at a steady 20 ms is 750 frames.
        bannerAccUs_ = 0;
        showBanner();
    }
    bjgcount = Seconds(bannerAccUs_);
    if (!isGuoNei && hasInsert_Seconds) {
        insertAccUs_ += dt;
        if (insertAccUs_ >= Micros(inserttime)) {
            // Cleared even if StartInsert then refuses because the interval is still running; the
            // next attempt is a full period away.
            insertAccUs_ = 0;
            showInsert();
        }
        insertcount = Seconds(insertAccUs_);
    }
    if (!times.empty()) {
        const int64_t now = gameObject()->app().unscaledTimeMicros();
        // Take the due ones out first: an action may add new time-outs.
        std::vector<std::function<void()>> due;
        for (auto it = times.begin(); it != times.end();) {
            // The seconds left are derived anew on each pass, while the decision rests on the
            // integer dueUs, so no rounding error builds up.
            it->time = Seconds(it->dueUs - now);
            if (it->dueUs <= now) {
                // Due actions run in the order they were added, not in the order of their due
                // times.
                due.push_back(std::move(it->acb));
                it = times.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& fn : due) {
            if (fn) gameObject()->app().Guard("time-out", this, fn);
        }
    }
}

// The result tells whether the platform took the call; androidToast needs it to decide on its
// fallback.
bool ADManager::Call(const std::string& method, const eng::BridgeArgs& args) {
    return gameObject()->app().GetService<eng::PhoneBridgeService>().bridge().CallStatic(
        calssl, method, args);
}

void ADManager::showBanner() {
    if (ggtype == 0) {
        LOG_INFO("==ggtype=0=");
        return;
    }
    LOG_INFO("==showBanner==");
    Call("showBanner");
}

void ADManager::hideBanner() {
    Call("hideBanner");
}

bool ADManager::StartInsert() {
    if (ggtype == 0) {
        LOG_INFO("==ggtype == 0==");
        return false;
    }
    if (insertLeftUs_ > 0) {
        LOG_INFO("==插屏间隔未到=={}", insertTimeCount);
        return false;
    }
    // The interval starts with the request, before the platform is called, and is not given back
    // if that call fails.
    insertLeftUs_ = static_cast<int64_t>(insertTimeLimit) * 1000000;
    insertTimeCount = static_cast<float>(insertTimeLimit);
    LOG_INFO("==showInsert==");
    return true;
}

void ADManager::showInsert() {
    if (StartInsert()) Call("showInsert");
}

void ADManager::showInsertCloseSize(int size) {
    if (StartInsert()) Call("showInsertSzie", {size});
}

void ADManager::showVideo(std::function<void()> action1, std::function<void()> falsecb_) {
    // Stored first because at type 0 onVideoComplete runs inside this call and reads the action.
    action = std::move(action1);
    falsecb = std::move(falsecb_);
    if (ggtype != 0) {
        LOG_INFO("==showVideo==");
        Call("showVideo");
        return;
    }
    onVideoComplete();
}

void ADManager::showVideo(ADCallback* adc, int index) {
    // onVideoComplete prefers an action over the callback object, so one left from an earlier
    // request would be run in its place.
    action = nullptr;
    LOG_INFO("==showVideo==");
    adcallback = adc;
    ADIndex = index;
    // A callback that is also a scene object is tracked, so LiveCallback can drop it once it is
    // destroyed. Any other callback has no such check and must live as long as it is registered.
    auto* asObject = dynamic_cast<eng::Object*>(adc);
    adcallbackIsObject_ = asObject != nullptr;
    adcallbackLife_ = asObject;
    if (ggtype == 0) {
        LOG_INFO("==ggtype=0=");
        onVideoComplete();
        return;
    }
    Call("showVideo");
}

void ADManager::showFullScreenVideo() {
    if (ggtype == 0) {
        LOG_INFO("==ggtype == 0==");
        return;
    }
    Call("FullScreenVideo");
}

void ADManager::showNative(int x, int y, int size) {
    if (ggtype == 0) {
        LOG_INFO("==ggtype == 0==");
        return;
    }
    Call("showNative", {x, y, size});
}

void ADManager::hideNative() {
    Call("hideNative");
}

void ADManager::showNativeImage(std::function<void(const std::string&)> rcb) {
    snircb = std::move(rcb);
    if (ggtype == 0) {
        LOG_INFO("==ggtype == 0==");
        // The receiver runs inside this call, so the caller must be ready for it before
        // showNativeImage returns.
        if (snircb) snircb("");
        return;
    }
    Call("showNativeImage_self");
}

void ADManager::nativeImageBtnClicked() {
    Call("nativeImageBtnClicked_self");
}

void ADManager::onEvent(const std::string& str) {
    Call("onEvent", {str});
}

void ADManager::androidToast(const std::string& str) {
    Toast(str);
}

void ADManager::Toast(std::string_view str) {
    LOG_INFO("toast: {}", str);
    // The phone shows its own toast; where no platform answers, our UI shows the notice, but
    // not over a match in play: there no video was watched (the reward came at once), so a
    // "reward received" notice would only cover the HUD. The call's argument list is kept and
    // refilled, so a notice in play builds no new list.
    if (toastArgs_.size() != 1 || !std::holds_alternative<std::string>(toastArgs_[0]))
        toastArgs_.assign(1, std::string());
    std::get<std::string>(toastArgs_[0]).assign(str);
    const bool inPlay = GameSys::Instance && GameSys::Instance->startGame;
    if (!Call("androidToast", toastArgs_) && ToastBox::Instance && !inPlay) {
        ToastBox::Instance->Show(std::string(str));
    }
}

void ADManager::exitGame() {
    // The advert type or a running interval may suppress this interstitial; the exit call goes out
    // regardless.
    showInsert();
    Call("exitGame");
}

void ADManager::yizc() {
    Call("yszc");
}

void ADManager::more() {
    Call("more");
}

void ADManager::showslts(int age, const std::string& content) {
    Call("slts", {age, content});
}

void ADManager::enterKelmGameCenter(std::function<void()> succcb) {
    evgcsuccb = std::move(succcb);
    Call("enterKelmGameCenter");
}

void ADManager::setTimeOut(std::function<void()> acb, float time) {
    TimeOut t;
    t.acb = std::move(acb);
    t.time = time;
    // At clock 10000000 a time of 2.5 is due at 12500000. Only Update runs it, so a time of 0
    // still waits for the next check, and one added by a running time-out waits for a later
    // Update.
    t.dueUs = gameObject()->app().unscaledTimeMicros() + Micros(time);
    times.push_back(std::move(t));
}

ADCallback* ADManager::LiveCallback() const {
    if (!adcallback) return nullptr;
    // A callback object that was a scene object and is gone must not be called.
    if (adcallbackIsObject_ && !adcallbackLife_) return nullptr;
    return adcallback;
}

void ADManager::Notice(const char* home, const char* other) {
    Toast(isGuoNei ? home : other);
}

void ADManager::onVideoComplete() {
    // When no object of this name is found the outcome is dropped, with neither reward nor notice.
    if (!gameObject()->app().Find("ADManager")) {
        LOG_INFO("ADManager");
        return;
    }
    LOG_INFO("==onVideoComplete==");
    if (action) {
        RunCopy(action);
    } else if (ADCallback* cb = LiveCallback()) {
        cb->onVideoComplete(ADIndex);
    }
    Notice("成功获得奖励", "Reward for success");
}

void ADManager::onVideoFailed() {
    LOG_INFO("==onVideoFailed==");
    if (ADCallback* cb = LiveCallback()) cb->onVideoFailed(ADIndex);
    RunCopy(falsecb);
    Notice("暂时无广告", "No advertising for the time being");
}

void ADManager::onVideoClose() {
    LOG_INFO("==onVideoClose==");
    if (ADCallback* cb = LiveCallback()) cb->onVideoClose(ADIndex);
    RunCopy(falsecb);
    Notice("未观看完整视频无法获得奖励", "No reward for not watching full video");
}

void ADManager::onVideoShow() {
    LOG_INFO("==onVideoShow==");
    if (ADCallback* cb = LiveCallback()) cb->onVideoShow(ADIndex);
    Notice("观看完整视频可获得奖励", "Watch the full video for a reward");
}

void ADManager::enterKelmGameCenterSucccess() {
    if (evgcsuccb) {
        // Copied because the callback may register a new one, which would replace the function
        // while it is running.
        auto success = evgcsuccb;
        success();
    }
}

void ADManager::onRetrurnBtnStr(const std::string& str) {
    if (snircb) {
        auto receiver = snircb;
        receiver(str);
    }
}

void ADManager::onExitGame() {
    if (exitcb) exitcb();
}

// The strings must match what the platform sends, unusual spellings included, so renaming a
// handler must leave its string alone. Only onRetrurnBtnStr uses the argument; an unknown name
// returns false.
bool ADManager::OnPlatformMessage(const std::string& method, const std::string& argument) {
    if (method == "onVideoComplete")
        onVideoComplete();
    else if (method == "onVideoFailed")
        onVideoFailed();
    else if (method == "onVideoClose")
        onVideoClose();
    else if (method == "onVideoShow")
        onVideoShow();
    else if (method == "enterKelmGameCenterSucccess")
        enterKelmGameCenterSucccess();
    else if (method == "onRetrurnBtnStr")
        onRetrurnBtnStr(argument);
    else if (method == "onExitGame")
        onExitGame();
    else
        return false;
    return true;
}
