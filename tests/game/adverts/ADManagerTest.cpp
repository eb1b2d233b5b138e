/*
 * Drives the advert bridge by hand and judges it from outside, by the calls the scripted platform
 * recorded, the lines a LogCapture caught and the bridge's public fields. Time moves only when a
 * test steps frames of 1/60 s, so intervals are checked on both sides of their limit. A platform
 * answer goes out with Send and takes effect in a stepped frame, which is why a step stands
 * between Send and the expectations. With type -1 there is no platform and Calls gives 0 whatever
 * happens, so those tests rely on the log, the callbacks or the objects in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/adverts/ADCallback.h"
#include "game/adverts/ADGGType.h"
#include "game/adverts/loadingEnable.h"
#include "tests/game/adverts/AdvertFixture.h"

namespace {

// platformType is what the platform answers, type and limit are what the bridge must make of it.
// The row {1, EN, 3, 1} shows the market winning: the platform says 1, yet the bridge ends with
// type 3 and an interval of 1 instead of the 60 that type 1 has at home.
TEST(ADManagerTest, TheAdvertTypeSetsTheInterstitialInterval) {
    struct Case {
        int platformType;
        gnhw market;
        int type;
        int limit;
    };
    const Case cases[] = {
        {-1, gnhw::CN, 0, 0},  // the desktop: no platform, no adverts
        {-1, gnhw::EN, 0, 0},  // not even for a foreign build
        {0, gnhw::CN, 0, 0},  {1, gnhw::CN, 1, 60}, {2, gnhw::APP, 2, 20},
        {3, gnhw::CN, 3, 1},  {7, gnhw::CN, 7, 0},  // an unknown type has no interval
        {1, gnhw::EN, 3, 1},  {0, gnhw::EN, 3, 1},  // foreign builds: 3 whatever the answer
    };
    // The fixture lives for one turn of the loop, so each case starts with no bridge left from the
    // one before, and after the loop the static instance must have been cleared by the last
    // destruction.
    for (const Case& c : cases) {
        AdvertFixture f(c.platformType, c.market);
        f.Frames(1);
        EXPECT_EQ(f.ad->ggtype, c.type) << c.platformType;
        EXPECT_EQ(f.ad->insertTimeLimit, c.limit) << c.platformType;
        EXPECT_EQ(f.ad->isGuoNei, c.market != gnhw::EN);
        EXPECT_EQ(ADManager::_instance, f.ad);
    }
    EXPECT_EQ(ADManager::_instance, nullptr) << "cleared with its object";
}

// Type 2 has an interval of 20 s. The capture starts before the first request, and the logged
// figure is matched as 9.99 because summed frame times end just short of 10.
TEST(ADManagerTest, InterstitialsKeepTheirIntervalOfType2) {
    AdvertFixture f(2);
    f.Frames(1);
    eng::LogCapture log;
    f.ad->showInsert();
    EXPECT_EQ(f.Calls("showInsert"), 1) << "the counter starts at 0: the first may show at once";
    f.Seconds(10);
    f.ad->showInsert();
    EXPECT_EQ(f.Calls("showInsert"), 1);
    EXPECT_TRUE(log.Contains("==插屏间隔未到==9.99"));
    // 21 s after the shown interstitial but only 11 s after the refused one: the request passes,
    // so a refusal must not start the interval again.
    f.Seconds(11);
    f.ad->showInsert();
    EXPECT_EQ(f.Calls("showInsert"), 2);
    f.ad->showInsertCloseSize(3);
    EXPECT_EQ(f.Calls("showInsertSzie"), 0) << "the sized form keeps the same interval";
    // 20.1 s is 1206 frames, six more than the interval needs, so rounding in the summed frame
    // times cannot decide the result.
    f.Seconds(20.1);
    f.ad->showInsertCloseSize(3);
    EXPECT_EQ(f.platform->LastArgs("showInsertSzie"), eng::BridgeArgs{3});
}

// With the time scale at 0 a timer on scaled time would stand still, so a call here proves the
// unscaled clock. The frames run are 1 + 3594 without a call, then 6 more, which makes 3601 and
// just passes the 3600 of a minute.
TEST(ADManagerTest, ForeignBuildsShowATimedInterstitialEvenWhilePaused) {
    {
        AdvertFixture f(1, gnhw::EN);
        f.Frames(1);
        f.app->SetTimeScale(0.0f);
        f.Seconds(59.9);
        EXPECT_EQ(f.Calls("showInsert"), 0);
        f.Seconds(0.1);
        EXPECT_EQ(f.Calls("showInsert"), 1) << "60 s of unscaled time, time scale 0";
        f.Seconds(60);
        EXPECT_EQ(f.Calls("showInsert"), 2);
    }
    // Home-market builds never do.
    AdvertFixture home(1, gnhw::CN);
    // More than two of the foreign build's 60 s periods, so a timer running here by mistake would
    // have fired.
    home.Seconds(130);
    EXPECT_EQ(home.Calls("showInsert"), 0);
}

// The first banner comes with the first frame. 14.9 s add 894 frames, which is 895 in all and
// short of the 900 in 15 s; the last 0.1 s brings 901.
TEST(ADManagerTest, BannerAtStartAndEvery15Seconds) {
    {
        AdvertFixture f(1);
        f.Frames(1);
        EXPECT_EQ(f.Calls("showBanner"), 1);
        f.Seconds(14.9);
        EXPECT_EQ(f.Calls("showBanner"), 1);
        f.Seconds(0.1);
        EXPECT_EQ(f.Calls("showBanner"), 2);
        auto* banner = f.ad->banerobj->GetComponent<eng::ui::RectTransform>();
        eng::ui::Rect r = banner->GetWorldRect();
        // The sum on the left is the height of the pivot itself, so the check does not depend on
        // where the pivot lies in the rect. With a pivot of 0.5 it comes down to r.y being 0.
        EXPECT_FLOAT_EQ(r.y + banner->pivot.y * r.height, r.height * 0.5f)
            << "the banner's pivot sits half its height above the bottom";
    }

    // Without a platform no call can be counted, so the log line shows that the banner request was
    // turned away. The capture must exist before the fixture to catch what the first frames write.
    eng::LogCapture log;
    AdvertFixture none(-1);
    none.Seconds(16);
    EXPECT_TRUE(log.Contains("==ggtype=0="));
}

// No frame is stepped between the request and the check of the reward, so a grant put off to the
// next frame would fail. The market only picks the language of the toast.
TEST(ADManagerTest, WithoutAdvertsAVideoIsGrantedAtOnce) {
    for (gnhw market : {gnhw::CN, gnhw::EN}) {
        AdvertFixture f(-1, market);
        f.Frames(1);
        eng::LogCapture log;
        int rewards = 0;
        f.ad->showVideo([&] { ++rewards; });
        EXPECT_EQ(rewards, 1) << "before showVideo returns";
        EXPECT_TRUE(
            log.Contains(market == gnhw::CN ? "toast: 成功获得奖励" : "toast: Reward for success"));
        f.ad->showInsert();
        f.ad->showFullScreenVideo();
        f.ad->showNative(1, 2, 3);
        EXPECT_TRUE(log.Contains("==ggtype == 0=="));
    }
}

// Follows one request through several outcomes. The pair of callbacks stays registered after a
// failure, so a later message from the platform reaches it again.
TEST(ADManagerTest, VideoOutcomesComeBackAsCallbacks) {
    AdvertFixture f(1);
    f.Frames(1);
    int rewards = 0, failures = 0;
    f.ad->showVideo([&] { ++rewards; }, [&] { ++failures; });
    EXPECT_EQ(f.Calls("showVideo"), 1);
    EXPECT_EQ(rewards, 0) << "the outcome arrives later";

    eng::LogCapture log;
    f.platform->Send("onVideoClose");
    f.Frames(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Contains("toast: 未观看完整视频无法获得奖励"));
    EXPECT_EQ(f.platform->LastArgs("androidToast"),
              eng::BridgeArgs{std::string("未观看完整视频无法获得奖励")});

    // Two messages arrive in one frame but failures rises only from 1 to 2: the failed message
    // counts, while the show message just puts up its toast.
    f.platform->Send("onVideoFailed");
    f.platform->Send("onVideoShow");
    f.Frames(1);
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(log.Contains("toast: 暂时无广告"));
    EXPECT_TRUE(log.Contains("toast: 观看完整视频可获得奖励"));

    // A scripted platform that plays the video through.
    f.platform->ReplyTo("showVideo", {"onVideoComplete", "", "ADManager"});
    int second = 0;
    // This form passes no failure callback. The new request takes the place of the old one, so the
    // completion raises second and leaves rewards at 0.
    f.ad->showVideo([&] { ++second; });
    f.Frames(1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(rewards, 0) << "the first request was replaced";
    EXPECT_TRUE(log.Contains("toast: 成功获得奖励"));
}

// Writes outcome and index into one string, so a single comparison of the list checks which
// callbacks ran, with what index and in what order.
struct RecordingCallback : ADCallback {
    std::vector<std::string> seen;
    void onVideoComplete(int i) override { seen.push_back("complete " + std::to_string(i)); }
    void onVideoFailed(int i) override { seen.push_back("failed " + std::to_string(i)); }
    void onVideoClose(int i) override { seen.push_back("close " + std::to_string(i)); }
    void onVideoShow(int i) override { seen.push_back("show " + std::to_string(i)); }
};

TEST(ADManagerTest, TheCallbackObjectFormGetsItsIndex) {
    {
        AdvertFixture f(1);
        f.Frames(1);
        RecordingCallback cb;
        f.ad->showVideo(&cb, 7);
        // All four are sent before a frame is stepped, so the list also proves that queued
        // messages are delivered in the order sent, and that close and failed do not drop the
        // callback object.
        for (const char* m : {"onVideoShow", "onVideoClose", "onVideoFailed", "onVideoComplete"}) {
            f.platform->Send(m);
        }
        f.Frames(1);
        EXPECT_EQ(cb.seen,
                  (std::vector<std::string>{"show 7", "close 7", "failed 7", "complete 7"}));
    }
    AdvertFixture none(-1);
    RecordingCallback granted;
    none.ad->showVideo(&granted, 2);
    EXPECT_EQ(granted.seen, std::vector<std::string>{"complete 2"});
}

// Tries both ways in after the rename: a direct call, where the bridge itself must hold back
// reward and toast, and then a message from the platform.
TEST(ADManagerTest, ACompletionWithoutTheNamedObjectIsIgnored) {
    AdvertFixture f(1);
    f.Frames(1);
    int rewards = 0;
    f.ad->showVideo([&] { ++rewards; });
    f.ad->gameObject()->SetName("Renamed");
    eng::LogCapture log;
    f.ad->onVideoComplete();
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(log.Contains("toast:"));
    // The platform's callbacks address the object by name: they find nobody.
    f.platform->Send("onVideoComplete");
    f.Frames(1);
    EXPECT_EQ(rewards, 0);
}

TEST(ADManagerTest, ATimeOutRunsOnceOnUnscaledTime) {
    AdvertFixture f(-1);
    f.Frames(1);
    f.app->SetTimeScale(0.0f);
    int runs = 0;
    f.ad->setTimeOut([&] { ++runs; }, 1.5f);
    f.Frames(89);
    EXPECT_EQ(runs, 0);
    f.Frames(1);
    EXPECT_EQ(runs, 1) << "the frame at which 1.5 s have passed (90 frames of 1/60 s)";
    f.Seconds(5);
    EXPECT_EQ(runs, 1);
    // The entry must leave the list after its run; the 5 s before this line show that it does not
    // repeat.
    EXPECT_TRUE(f.ad->times.empty());
}

// Some platform names differ from the method names: showslts sends "slts" and yizc sends "yszc".
// The strings are matched exactly, so changing one on the C++ side alone breaks the link.
TEST(ADManagerTest, PlatformCallsCarryTheirNamesAndArguments) {
    AdvertFixture f(1);
    f.Frames(1);
    f.ad->showslts(12, "适龄提示");
    f.ad->onEvent("level_up");
    f.ad->yizc();
    f.ad->more();
    f.ad->showNative(10, 20, 30);
    f.ad->exitGame();
    EXPECT_EQ(f.platform->LastArgs("slts"), (eng::BridgeArgs{12, std::string("适龄提示")}));
    EXPECT_EQ(f.platform->LastArgs("onEvent"), eng::BridgeArgs{std::string("level_up")});
    EXPECT_EQ(f.Calls("yszc"), 1);
    EXPECT_EQ(f.Calls("more"), 1);
    EXPECT_EQ(f.platform->LastArgs("showNative"), (eng::BridgeArgs{10, 20, 30}));
    // Nothing else in this test asks for an interstitial, so the one call must come from exitGame.
    EXPECT_EQ(f.Calls("showInsert"), 1) << "leaving shows an interstitial first";
    EXPECT_EQ(f.Calls("exitGame"), 1);
    for (const auto& call : f.platform->calls()) {
        if (call.className != "activity") {
            EXPECT_EQ(call.className, f.ad->calssl);
        }
    }
    // Registered after exitGame has already run, so only the platform's own message can raise the
    // count.
    int exits = 0;
    f.ad->reigstExitCb([&] { ++exits; });
    f.platform->Send("onExitGame");
    f.Frames(1);
    EXPECT_EQ(exits, 1);
}

TEST(ADManagerTest, ASecondBridgeDestroysItselfAndTheLogoHides) {
    {
        AdvertFixture f(1);
        f.Frames(1);
        EXPECT_TRUE(f.ad->logoimg->activeSelf()) << "home market: the start logo shows";
        // Held by a Ref because the object destroys itself in the next frame: the Ref then tests
        // false, where a plain pointer would dangle.
        eng::Ref<eng::GameObject> second = f.app->CreateObject("ADManager");
        second->AddComponent<ADManager>();
        f.Frames(1);
        EXPECT_FALSE(second);
        EXPECT_EQ(ADManager::_instance, f.ad);
        f.Seconds(2.5);
        EXPECT_FALSE(f.ad->logoimg->activeSelf());
    }
    AdvertFixture foreign(1, gnhw::EN);
    foreign.Frames(1);
    EXPECT_FALSE(foreign.ad->logoimg->activeSelf());
}

TEST(ADManagerTest, AdvertOnlyControlsDisappearWithoutAdverts) {
    for (int type : {-1, 1}) {
        AdvertFixture f(type);
        eng::GameObject* video = f.app->CreateObject("video_btn");
        video->AddComponent<ADGGType>();
        eng::GameObject* overlay = f.app->CreateObject("loading");
        overlay->AddComponent<loadingEnable>();
        f.Frames(2);
        EXPECT_EQ(video->activeSelf(), type == 1);
        // The overlay is still up after 116 frames (1.93 s) and gone after 125 (2.08 s), with or
        // without adverts.
        f.Seconds(1.9);
        EXPECT_TRUE(overlay->activeSelf());
        f.Seconds(0.15);
        EXPECT_FALSE(overlay->activeSelf());
    }
}

}  // namespace

#include "engine/ui/Text.h"
#include "game/adverts/ToastBox.h"

namespace {

// The notice box of the persistent canvas, as the "GameManager" template builds it.
ToastBox* AddToastBox(eng::Application& app) {
    eng::GameObject* canvas = app.CreateObject("Canvas");
    auto* toast = canvas->AddComponent<ToastBox>();
    toast->box = app.CreateObject("ToastBox", &canvas->transform());
    toast->text =
        app.CreateObject("toastText", &toast->box->transform())->AddComponent<eng::ui::Text>();
    // Hidden once both references are set, so a test that finds the box active knows that a notice
    // opened it.
    toast->box->SetActive(false);
    return toast;
}

TEST(ADManagerTest, WithoutAPlatformTheNoticeShowsInOurOwnToastForTwoSeconds) {
    AdvertFixture f(-1);
    ToastBox* toast = AddToastBox(*f.app);
    f.Frames(1);
    f.ad->androidToast("恭喜获得奖励");
    EXPECT_TRUE(toast->box->activeSelf());
    EXPECT_EQ(toast->text->text, "恭喜获得奖励");
    f.Seconds(1.0);
    f.ad->androidToast("second");  // replaces the first and gets its own full time
    // Now 2.5 s after the first notice and 1.5 s after the second. A close still pending from the
    // first, due at 2 s, would already have hidden the box.
    f.Seconds(1.5);
    EXPECT_TRUE(toast->box->activeSelf());
    EXPECT_EQ(toast->text->text, "second");
    f.Seconds(0.6);
    EXPECT_FALSE(toast->box->activeSelf());
}

TEST(ADManagerTest, ThePhonesOwnToastLeavesOursHidden) {
    AdvertFixture f(1);
    ToastBox* toast = AddToastBox(*f.app);
    f.Frames(1);
    f.ad->androidToast("恭喜获得奖励");
    EXPECT_EQ(f.Calls("androidToast"), 1);
    EXPECT_FALSE(toast->box->activeSelf());
}

}  // namespace
