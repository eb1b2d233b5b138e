/*
 * Asks the advert manager for a description when the object is enabled and fills the images from
 * the answer. The path is OnEnable, iv, OnDescription and then Download for the logo and the
 * picture. Description and pictures come back through callbacks, which test a Ref before they
 * touch their object. The static allAd map links the instances, so the one that gets an advert can
 * hide the others' picture areas.
 */
#include "game/adverts/Native_Selfad.h"

#include <map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PhoneBridge.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/adverts/ADManager.h"

std::map<eng::GameObject*, Native_Selfad*> Native_Selfad::allAd;

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test must come first: for an s shorter than tail the unsigned subtraction would
    // wrap round.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void Show(eng::ui::Image* image, bool shown) {
    if (image) image->gameObject()->SetActive(shown);
}

}  // namespace

bool Native_Selfad::IsPictureLink(const std::string& link) {
    return EndsWith(link, ".jpg") || EndsWith(link, ".png");
}

void Native_Selfad::OnEnable() {
    LOG_INFO("Native_Selfad OnEnable {}", gameObject()->name());
    allAd.emplace(gameObject(), this);
    Show(tp, false);
    if (btn) btn->SetActive(false);
    Show(bg, false);
    if (isDelay) {
        Invoke("iv", 0.01f, [this] { iv(); });
    } else {
        iv();
    }
}

void Native_Selfad::OnDestroy() {
    auto it = allAd.find(gameObject());
    // OnEnable's emplace keeps an entry that is already there, so the object's entry may belong to
    // another instance, which must stay.
    if (it != allAd.end() && it->second == this) allAd.erase(it);
}

void Native_Selfad::iv() {
    if (!ADManager::_instance) return;
    eng::Ref<Native_Selfad> self(this);
    ADManager::_instance->showNativeImage([self](const std::string& description) {
        if (self) self->OnDescription(description);
    });
}

std::map<std::string, std::string> Native_Selfad::ParseDescription(const std::string& description) {
    std::map<std::string, std::string> pairs;
    size_t start = 0;
    while (start <= description.size()) {
        // For "logo,a.png;img,b.jpg" the first piece ends at 10 and the second at 20, the text's
        // length; start then becomes 21 and the loop ends.
        size_t end = description.find(';', start);
        if (end == std::string::npos) end = description.size();
        std::string pair = description.substr(start, end - start);
        size_t comma = pair.find(',');
        // Without a comma the count is npos and the whole piece is the key. Only the first comma
        // splits, so a link may contain more of them.
        std::string key = pair.substr(0, comma);
        std::string value = comma == std::string::npos ? std::string() : pair.substr(comma + 1);
        if (!key.empty()) pairs.emplace(key, value);
        start = end + 1;
    }
    return pairs;
}

void Native_Selfad::OnDescription(const std::string& description) {
    if (description.empty()) return;
    Show(bg, true);
    std::map<std::string, std::string> pairs = ParseDescription(description);
    // An advert without one of the three keys reads it as an empty link.
    const std::string logoLink = pairs["logo"], imgLink = pairs["img"], iconLink = pairs["icon"];
    for (auto& [object, other] : allAd) {
        if (other != this && other->bg && other->bg->gameObject()->activeSelf())
            Show(other->bg, false);
    }
    if (IsPictureLink(logoLink)) {
        LOG_INFO("{}", logoLink);
        Download(logoLink, logo);
    }
    // The icon link counts only when the img link is no picture link; with neither, bg keeps the
    // sprite it had.
    if (IsPictureLink(imgLink)) {
        LOG_INFO("img：{}", imgLink);
        Download(imgLink, bg);
    } else if (IsPictureLink(iconLink)) {
        LOG_INFO("icon:{}", iconLink);
        Download(iconLink, bg);
    }
}

void Native_Selfad::Download(const std::string& link, eng::ui::Image* into) {
    if (!into) return;
    eng::Ref<eng::ui::Image> target(into);
    gameObject()->app().GetService<eng::PhoneBridgeService>().web().GetImage(
        link, [target, link](bool ok, const eng::WebImage& image) {
            if (!target) return;
            const size_t expected =
                static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
            // Four bytes a pixel, so a 2 x 3 picture must bring 24. The tests for positive sides
            // come first, as expected means nothing for a negative one.
            if (!ok || image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
                LOG_INFO("native advert picture not downloaded: {}", link);
                return;
            }
            // The whole picture, centred on the image.
            auto sprite = std::make_shared<eng::ui::Sprite>();
            sprite->name = link;
            sprite->width = image.width;
            sprite->height = image.height;
            sprite->pixels = image.rgba;
            target->sprite = std::move(sprite);
        });
}

void Native_Selfad::onAdClick() {
    if (ADManager::_instance) ADManager::_instance->nativeImageBtnClicked();
    Show(bg, false);
}
