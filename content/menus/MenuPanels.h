// The menu panels of the persistent "GameManager" template, on its 1920 x 1080 canvas:
//   MainPanel            the hub: avatar (top left), title, the welcome overlay `xinx`, the
//                        panel buttons down the right ("character_store_btn", "store_btn",
//                        "sign_btn", "treasure_btn", "hub_setting_btn"), the start button
//                        "start_btn" with the quick side buttons "hide_btn" and "hunt_btn", the
//                        platform's pages ("yszc_btn", "more_btn") and the game-centre prompt
//                        ("kelm_btn"), a native advert slot and the start-up cover;
//   ModelPanel           the two side cards ("choice_hider_btn", "choice_hunter_btn"),
//                        "into_btn" and "model_close_btn";
//   CharacterPanel       the character buttons "role_0".."role_6" (left), the prop buttons named
//                        by prop key and the loadout slots "used_prop_0".."used_prop_2" (right),
//                        "start_game_btn" and "character_close_btn";
//   ChatacterStorePanel  "player1".."player4", "enemy1".."enemy3", the fragment bar, the action
//                        buttons "unlock_btn", "unlock_btn_video", "use_btn" and
//                        "chatacter_store_close_btn";
//   StorePanel           the coins, six prop rows with "buy_<key>", "excitation_btn",
//                        "store_close_btn", and the tip with "tip_buy_btn", "tip_video_btn" and
//                        "tip_cancel_btn";
//   SignPanel            the day cells "sign_day_1".."sign_day_7", "double_btn",
//                        "sign_close_btn";
//   TreasurePanel        "ordinary_box_btn", "super_box_btn", "treasure_close_btn";
//   SettingPanel         the menu's music and effect switches and "cancel_btn".
// The centre of the hub, the character panel and the character store is left clear for the
// character on its stand, which the menu scene draws behind the canvas.
#pragma once

namespace eng {
class Application;
class GameObject;
}  // namespace eng

class GameManager;
class MainPanel;
class AwardPanel;

namespace content {

// Builds the hub (open) and the menu panels (closed) under `canvas` and returns the hub. Call
// it before the match panels are made, so that those draw above the menus.
MainPanel* BuildMenuPanels(eng::Application& app, GameManager& gm, eng::GameObject* canvas);
// Hands the reward-box panel to the prop store and the free chests.
void LinkMenuRewards(MainPanel& hub, AwardPanel* award);

}  // namespace content
