// The advert bridge: the one way between the game and the phone platform's advert service and
// the store channel's game centre (engine/platform/PhoneBridge.h). The game calls named static
// methods of the platform class `calssl`; the platform answers by calling this object's
// methods by name, so its scene object must be named "ADManager".
//
// The advert type is asked once, at creation: 0 means no adverts at all (the desktop, or no
// advert service): banners and interstitials are skipped with a log line, native adverts stay
// hidden and every rewarded video is granted at once with its notice. Types 1 to 3 keep at
// least 60, 20 or 1 s between two interstitials. Builds outside the home market (EN) get type
// 3 whenever the platform answers, and show an interstitial every 60 s by themselves.
// The banner is refreshed every 15 s. All of its clocks run on unscaled time: pausing the game
// (time scale 0) does not hold them. Counted in integer microseconds so that a 60 s period at
// a fixed frame time ends on the same frame every time.
//
// A video request (its reward and failure actions) stays registered until the next request;
// the platform's outcome callbacks act on whatever is registered when they arrive. Notices
// go through the platform's toast and to the log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/PhoneBridge.h"
#include "game/adverts/gnhw.h"

class ADCallback;

class ADManager : public eng::Behaviour, public eng::PlatformMessageReceiver {
  public:
    static ADManager* _instance;

    // ---- settings (set in the scene)
    std::string calssl = "com.hideandseek.bridge.MainActivity";  // platform class of all calls
    gnhw Locale_area = gnhw::CN;                                 // market of the build
    bool hasInsert_Seconds = true;  // outside the home market: the timed interstitial
    float bannertimejg = 15.0f;     // banner refresh period, seconds [limit: > 0]
    float inserttime = 60.0f;       // timed interstitial period, seconds [limit: > 0]

    // ---- state
    bool isGuoNei = true;              // home-market build: Locale_area is not EN
    int ggtype = 0;                    // 0 no adverts; 1, 2, 3 adverts on
    int insertTimeLimit = 0;           // seconds between two interstitials, by type
    float insertTimeCount = 0;         // seconds left before the next interstitial may show
    float bjgcount = 0;                // banner refresh accumulator, seconds
    float insertcount = 0;             // timed interstitial accumulator, seconds
    std::function<void()> action;      // reward of the current video request
    std::function<void()> falsecb;     // failure action of the current video request
    ADCallback* adcallback = nullptr;  // callback-object form of a request
    int ADIndex = 0;
    std::function<void()> evgcsuccb;                 // game-centre entry succeeded
    std::function<void(const std::string&)> snircb;  // receiver of the native description
    std::function<void()> exitcb;                    // run on the platform's exit notice
    struct TimeOut {
        std::function<void()> acb;
        float time = 0;     // seconds left
        int64_t dueUs = 0;  // unscaled microsecond clock at which it runs
    };
    std::vector<TimeOut> times;           // pending time-outs
    eng::GameObject* logoimg = nullptr;   // "Canvas_AD/Image": the start logo
    eng::GameObject* banerobj = nullptr;  // "Canvas_AD/ADTest/bannerTest"

    // Interstitial interval by type 1..3.
    static constexpr int kInsertLimits[3] = {60, 20, 1};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- calls into the platform
    void showBanner();
    void hideBanner();
    void showInsert();
    void showInsertCloseSize(int size);
    // A rewarded video: `action1` runs when it was watched whole (at once at type 0).
    void showVideo(std::function<void()> action1, std::function<void()> falsecb = nullptr);
    void showVideo(ADCallback* adc, int index);
    void showFullScreenVideo();
    void showNative(int x, int y, int size);
    void hideNative();
    // Asks for a self-rendered native advert; `rcb` gets its description ("" at type 0).
    void showNativeImage(std::function<void(const std::string&)> rcb);
    void nativeImageBtnClicked();
    void onEvent(const std::string& str);
    // A short notice on screen (and in the log).
    void androidToast(const std::string& str);
    void exitGame();
    void yizc();
    void more();
    void showslts(int age, const std::string& content);
    void enterKelmGameCenter(std::function<void()> succcb);
    // Runs `acb` once after `time` seconds of unscaled time.
    void setTimeOut(std::function<void()> acb, float time);
    void reigstExitCb(std::function<void()> ecb) { exitcb = std::move(ecb); }
    // The platform's advert type (0 when it cannot be asked); EN builds answer 3.
    int getGGType();

    // ---- callbacks from the platform
    void onVideoComplete();
    void onVideoFailed();
    void onVideoClose();
    void onVideoShow();
    void enterKelmGameCenterSucccess();
    void onRetrurnBtnStr(const std::string& str);
    // The platform's exit notice ("onExitGame").
    void onExitGame();
    bool OnPlatformMessage(const std::string& method, const std::string& argument) override;

  private:
    bool Call(const std::string& method, const eng::BridgeArgs& args = {});
    // The notice of an outcome in the market's language.
    void Notice(const char* home, const char* other);
    void Toast(std::string_view str);
    ADCallback* LiveCallback() const;
    void PlaceBanner();
    // Whether an interstitial may show now (adverts on, interval over); if so, the interval
    // starts again.
    bool StartInsert();

    eng::Ref<eng::Object> adcallbackLife_;  // set when the callback object is a scene object
    bool adcallbackIsObject_ = false;
    int64_t insertLeftUs_ = 0;
    int64_t bannerAccUs_ = 0;
    int64_t insertAccUs_ = 0;
    eng::BridgeArgs toastArgs_;  // the toast call's one argument, refilled for each notice
    static constexpr size_t kToastRoom = 256;
};
