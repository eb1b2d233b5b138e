// Pictures of the match screens, drawn by code: round buttons and their symbols, the decoded-
// machine icon, the status markers, the settlement's win and loss banners, the reward boxes'
// coin and fragment icons. Each is drawn once per process and shared.
// Costs: about twenty sprites of 64 to 256 pixels square.
#pragma once

#include <memory>

namespace eng::ui {
struct Sprite;
}

namespace content::sprites {

using SpritePtr = std::shared_ptr<eng::ui::Sprite>;

// A soft white disc (tinted by the image colour): the on-screen buttons.
SpritePtr RoundButton();
// A rounded white panel with a border (nine-sliced).
SpritePtr PanelFrame();
// The decoded-machine icon of the HUD (a green screen on a cabinet).
SpritePtr MachineIcon();
// The settings cog.
SpritePtr Cog();
// Markers of the status panel: attacked (red burst), downed (grey cross), repairing (spanner).
SpritePtr AttackedMarker();
SpritePtr DownedMarker();
SpritePtr RepairMarker();
// The settlement's banners: a gold ribbon with a star for a win, a grey torn one for a loss.
SpritePtr WinBanner();
SpritePtr LossBanner();
// A gold coin.
SpritePtr Coin();
// A character fragment: a jigsaw piece in the colour of the fragment's character; entries 0..4
// belong to characters 1, 2, 3, 5 and 6.
SpritePtr Fragment(int entry);

}  // namespace content::sprites
