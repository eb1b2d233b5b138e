/*
 * Follows a native advert from the platform's description string to the pictures on screen.
 * NativeFixture adds a fake web service to the advert scene, and MakeAd puts an advert into the
 * running scene, where it asks the platform at once. Two frames then matter: the first delivers
 * the description and starts the downloads, the second delivers their results.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/adverts/Native_Selfad.h"
#include "tests/game/adverts/AdvertFixture.h"

namespace {

struct NativeFixture : AdvertFixture {
    eng::FakeWebRequest* web;
    explicit NativeFixture(int type) : AdvertFixture(type) {
        web = &eng::FakeWebRequest::Install(*app);
        Frames(1);
    }
    // A native advert with its logo, picture area and the two parts hidden at each showing.
    Native_Selfad* MakeAd(const char* name) {
        // The advert acts as soon as it is shown, so its parts are created and assigned before
        // EndBuild lets it start.
        app->BeginBuild();
        eng::GameObject* g = app->CreateObject(name);
        auto* ad = g->AddComponent<Native_Selfad>();
        ad->logo = app->CreateObject("logo", &g->transform())->AddComponent<eng::ui::Image>();
        ad->bg = app->CreateObject("bg", &g->transform())->AddComponent<eng::ui::Image>();
        ad->tp = app->CreateObject("tp", &g->transform())->AddComponent<eng::ui::Image>();
        ad->btn = app->CreateObject("btn", &g->transform());
        app->EndBuild();
        return ad;
    }
    // Four bytes for each pixel, all 200: a 4 by 2 picture has 32 bytes.
    static eng::WebImage Picture(int w, int h) {
        return {w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 200)};
    }
};

TEST(NativeAdTest, LinksPickTheLogoAndThePicture) {
    NativeFixture f(1);
    f.web->Serve("http://ad/l.png", NativeFixture::Picture(4, 2));
    f.web->Serve("http://ad/i.jpg", NativeFixture::Picture(8, 8));
    Native_Selfad* ad = f.MakeAd("native");
    EXPECT_EQ(f.Calls("showNativeImage_self"), 1) << "asks at once when shown";
    EXPECT_FALSE(ad->bg->gameObject()->activeSelf());
    EXPECT_FALSE(ad->tp->gameObject()->activeSelf());
    EXPECT_FALSE(ad->btn->activeSelf());

    // Entries are parted by semicolons, key and link by a comma. The empty entry, the one without
    // a key and the title must cause no request.
    f.platform->Send("onRetrurnBtnStr",
                     "logo,http://ad/l.png;img,http://ad/p.gif;icon,http://ad/i.jpg;;,x;title,Hi");
    f.Frames(1);  // the description arrives
    EXPECT_TRUE(ad->bg->gameObject()->activeSelf());
    EXPECT_EQ(f.web->requested(), (std::vector<std::string>{"http://ad/l.png", "http://ad/i.jpg"}))
        << "a .gif picture is passed over for the .jpg icon";
    f.Frames(1);  // the downloads arrive
    ASSERT_TRUE(ad->logo->sprite);
    EXPECT_EQ(ad->logo->sprite->width, 4);
    ASSERT_TRUE(ad->bg->sprite);
    EXPECT_EQ(ad->bg->sprite->width, 8);
    EXPECT_TRUE(ad->bg->sprite->valid());

    ad->onAdClick();
    EXPECT_EQ(f.Calls("nativeImageBtnClicked_self"), 1);
    EXPECT_FALSE(ad->bg->gameObject()->activeSelf());
}

TEST(NativeAdTest, BadOrMissingDescriptionsAndFailedDownloadsAreHarmless) {
    NativeFixture f(1);
    Native_Selfad* ad = f.MakeAd("native");
    const std::string old = "old picture";
    ad->bg->sprite = eng::ui::Sprite::Create(old, 2, 2);
    // Four of the five strings give nothing to download. The one with a link asks for a picture
    // that is not served, so both the broken text and the failed download are covered.
    for (const char* d : {"", ";;;", "logo", "img,http://ad/x.png", ",,,;logo,,"}) {
        f.platform->Send("onRetrurnBtnStr", d);
        f.Frames(2);
    }
    EXPECT_EQ(ad->bg->sprite->name, old) << "an unserved (failed) download keeps the picture";
    EXPECT_EQ(f.web->requested(), std::vector<std::string>{"http://ad/x.png"});
    EXPECT_FALSE(ad->logo->sprite);
}

TEST(NativeAdTest, OneNativeAdvertShowsAtATime) {
    NativeFixture f(1);
    Native_Selfad* first = f.MakeAd("first");
    f.platform->Send("onRetrurnBtnStr", "logo,;img,;icon,");
    f.Frames(1);
    EXPECT_TRUE(first->bg->gameObject()->activeSelf());
    // The first advert gives way when the second one's description arrives. Hiding does not take
    // it off the list, so allAd still holds both.
    Native_Selfad* second = f.MakeAd("second");
    f.platform->Send("onRetrurnBtnStr", "logo,;img,;icon,");
    f.Frames(1);
    EXPECT_TRUE(second->bg->gameObject()->activeSelf());
    EXPECT_FALSE(first->bg->gameObject()->activeSelf());
    EXPECT_EQ(Native_Selfad::allAd.size(), 2u);
}

TEST(NativeAdTest, WithoutAdvertsItStaysHiddenAndTheDesktopCannotDownload) {
    NativeFixture f(-1);
    Native_Selfad* ad = f.MakeAd("native");
    ad->isDelay = true;
    // Switching the object off and on shows it anew, this time with isDelay set.
    ad->gameObject()->SetActive(false);
    ad->gameObject()->SetActive(true);
    f.Frames(3);
    EXPECT_FALSE(ad->bg->gameObject()->activeSelf());

    // ok starts as true, so the last check fails unless the callback really ran and reported no
    // success and no pixels.
    bool answered = false, ok = true;
    eng::DesktopWebRequest desktop(*f.app);
    desktop.GetImage("http://ad/l.png", [&](bool success, const eng::WebImage& image) {
        answered = true;
        ok = success || !image.rgba.empty();
    });
    EXPECT_FALSE(answered) << "the failure arrives like an answer, on the next frame";
    f.Frames(1);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);
}

}  // namespace
