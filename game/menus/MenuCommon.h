// What every menu panel reaches the same way: the save data, the sounds at the menus' volume,
// the icons, the advert bridge and activation of an object that may be missing.
#pragma once

#include <functional>
#include <memory>
#include <string>

class PlayerData;
namespace eng {
class GameObject;
namespace ui {
struct Sprite;
}
}  // namespace eng

namespace menus {

// The save data of the game manager; nullptr before it exists.
PlayerData* Save();
// A sound effect at volume 0.7.
void Effect(const std::string& name);
// The click of every menu button.
void Click();
// The icon at `path` through the asset pool; nullptr without one.
std::shared_ptr<eng::ui::Sprite> Icon(const std::string& path);
// A rewarded video through the advert bridge; without a bridge nothing happens.
void RewardedVideo(std::function<void()> reward);
// An interstitial advert (subject to the bridge's interval).
void Interstitial();
// SetActive on an object that may be missing.
void Show(eng::GameObject* go, bool shown);

}  // namespace menus
