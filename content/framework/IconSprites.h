// The UI pictures under "PeekIcon/", drawn by code: a portrait ("xzjs_juesetx_N", 128 px) and
// an avatar ("yxcz_tx_N", 64 px) per character, head and shoulders as its model looks (face
// shape, hair or headwear, clothes' colours); prop icons ("sd_daoju_N", "yxcz_daoju_N", 64 px)
// as tokens in the prop's colour showing the prop (first-aid box, shoe, powder flask, camera,
// pill, cloak); the selection frames of the character and prop buttons ("xzjs_juese1_1/2",
// "xzjs_daoju_1/2": other, chosen), the empty loadout slot ("null"); the settings switch on
// and off ("sz_kai", "sz_guan").
// Costs: about 40 sprites of 64 to 128 pixels square, drawn once per process.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Application;
namespace ui {
struct Sprite;
}
}  // namespace eng

namespace content {

// Registers every icon as a sprite asset under its "PeekIcon/..." path.
void RegisterIconSprites(eng::Application& app);
// The avatar of each character id 0..6 (the game manager's touxiangList).
std::vector<std::shared_ptr<eng::ui::Sprite>> CharacterAvatars();
// The sprite drawn for `path`, nullptr for a path we do not draw.
std::shared_ptr<eng::ui::Sprite> IconSprite(const std::string& path);

}  // namespace content
