// A self-rendered native advert: when shown it asks the bridge for an advert description
// ("logo,<link>;img,<link>;icon,<link>;..."), shows its picture area and downloads the logo and
// the picture (the "img" link, else the "icon" link) when they are .jpg or .png links. Only one
// native advert shows at a time: a new one hides the pictures of the others. Pressing it tells
// the platform and hides it. Without adverts the description is empty and it stays hidden.
// A failed download leaves the image as it was.
#pragma once

#include <map>
#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
}
}  // namespace eng

class Native_Selfad : public eng::Behaviour {
  public:
    eng::ui::Image* logo = nullptr;  // the advertiser's logo
    eng::ui::Image* bg = nullptr;    // the advert picture and its clickable area
    bool isDelay = false;            // ask 0.01 s after showing instead of at once
    eng::ui::Image* tp = nullptr;    // hidden at each showing
    eng::GameObject* btn = nullptr;  // hidden at each showing
    // Every instance that has been shown, by its object (entries leave with their object).
    static std::map<eng::GameObject*, Native_Selfad*> allAd;

    void OnEnable() override;
    void OnDestroy() override;
    // Asks the bridge for an advert.
    void iv();
    void flushAd() { iv(); }
    // The bridge's answer: shows and fills the advert.
    void OnDescription(const std::string& description);
    // The advert's button.
    void onAdClick();

    // The description's "key,value" pairs split at ';' (the first of a key counts; a pair
    // without a comma has an empty value, one without a key is skipped).
    static std::map<std::string, std::string> ParseDescription(const std::string& description);
    // True for a link that ends in ".jpg" or ".png".
    static bool IsPictureLink(const std::string& link);

  private:
    void Download(const std::string& link, eng::ui::Image* into);
};
