// The layout of the match's panels in the persistent "GameManager" template, on a 1920 x 1080
// canvas:
//   GamePanel          the clock (top centre), the five decoded-machine icons under it, the two
//                      task lines (top left; each line's text is its second child), the settings
//                      button "setting_btn" (top right) and its panel (a placeholder until the
//                      settings arrive), the guide: page 0 for a hider, page 1 for a hunter, its
//                      close button "cancel_btn";
//   PlayerStatusPanel  four entries down the left side, each with the six children portrait,
//                      attacked, downed and repairing markers, health bar (fill as its child 0)
//                      and name;
//   SettlePanel        result banner and decorations, avatar, team-mates, five result rows,
//                      the level bar, the confirm button "settle_confirm_btn";
//   AwardPanel         (made here, above the settlement) three gift slots and the close button
//                      "award_close_btn".
// The panels' own logic wires their buttons by name; the confirm, close and settings buttons
// are bound here to OpenAwardPanel, CloseAwardPanel and SettingClick.
#pragma once

namespace eng {
class Application;
class GameObject;
}  // namespace eng

class GameManager;

namespace content {

// Lays out the HUD, the status panel and the settlement that `gm` holds, and adds the reward
// box panel under `canvas` (call it after the settlement is made, before the loading panel and
// the tip box, which must draw above it).
void LayOutMatchPanels(eng::Application& app, GameManager& gm, eng::GameObject* canvas);

}  // namespace content
