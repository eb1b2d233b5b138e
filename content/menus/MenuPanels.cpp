/*
 * Builds the menu scene's panels in code: boxes, pictures, labels and buttons go under one canvas,
 * and clicks are tied to methods of the panel components. BuildMenuPanels makes the hub first,
 * because the character panel needs a pointer to it, then the other panels, and stores them in the
 * hub's fields. The builders share the Menu helper and fill the panels' lists in id, prop or day
 * order, so a place in a list tells which item it is. LinkMenuRewards connects the award panel in
 * a separate step, on a hub that already has its panels.
 */
#include "content/menus/MenuPanels.h"

#include <cstdio>
#include <string>
#include <vector>

#include "content/disguise/DisguiseContent.h"
#include "content/framework/IconSprites.h"
#include "content/framework/PanelKit.h"
#include "content/framework/UiBuild.h"
#include "content/game/MatchSprites.h"
#include "content/menus/MenuTexts.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/adverts/ADGGType.h"
#include "game/adverts/KelmScript.h"
#include "game/adverts/Native_Selfad.h"
#include "game/adverts/loadingEnable.h"
#include "game/data/Constants.h"
#include "game/data/Data.h"
#include "game/framework/GameManager.h"
#include "game/menus/Calendar.h"
#include "game/menus/CharacterPanel.h"
#include "game/menus/ChatacterStorePanel.h"
#include "game/menus/MainPanel.h"
#include "game/menus/MenuCommon.h"
#include "game/menus/ModelPanel.h"
#include "game/menus/SettingPanel.h"
#include "game/menus/SignPanel.h"
#include "game/menus/StorePanel.h"
#include "game/menus/TreasurePanel.h"

namespace content {

namespace {

namespace T = menutext;
using eng::Color;
using eng::Vec2;

// The menus' palette: deep blue boards, cream cards, a warm orange for actions, gold for
// rewards, green for the hiders and red for the hunters.
const Color kBoard{0.12f, 0.17f, 0.30f, 1.0f};
const Color kBoardLight{0.20f, 0.27f, 0.44f, 1.0f};
const Color kCream{0.98f, 0.95f, 0.87f};
const Color kInk{0.16f, 0.16f, 0.22f};
const Color kAction{1.0f, 0.58f, 0.20f};
const Color kGold{1.0f, 0.83f, 0.28f};
const Color kHider{0.30f, 0.72f, 0.42f};
const Color kHunter{0.86f, 0.30f, 0.28f};
const Color kMuted{0.55f, 0.58f, 0.66f};
// Sets the buttons whose captions offer a video apart from the plain actions in kAction.
const Color kVideo{0.42f, 0.36f, 0.86f};

// The six props in their fixed order: key and icon.
const auto& kPropKeys = Data::kPropKeys;
// Index i means the same prop in kPropKeys, here, in kPrices and in Constants::propName. The loops
// read them side by side, so a reordering must be made in all of them. The numbers in the icon
// names do not follow the index: prop 2 uses icon 5.
const char* const kPropIcons[6] = {"PeekIcon/sd_daoju_1", "PeekIcon/sd_daoju_2",
                                   "PeekIcon/sd_daoju_5", "PeekIcon/sd_daoju_6",
                                   "PeekIcon/sd_daoju_7", "PeekIcon/sd_daoju_8"};
// Used only for the price labels of the prop store. Nothing here passes a price on to StorePanel,
// so a change in this table changes the text alone.
const int kPrices[6] = {200, 300, 500, 600, 300, 500};

// Adds the menus' own pieces to ui::PanelKit, which supplies the application and the basic boxes,
// labels and pictures. It has no fields of its own, so one object passed by reference serves all
// the builders below.
struct Menu : ui::PanelKit {
    // A framed box (the menus call it a card).
    eng::GameObject* Card(const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 size,
                          Color color, Vec2 offset = {}) {
        return Box(name, parent, anchor, size, color, offset);
    }
    eng::ui::Button* Button(const std::string& name, eng::GameObject* parent, Vec2 anchor,
                            Vec2 size, const std::string& text, Color color, Vec2 offset = {},
                            int fontSize = 40, Color textColor = kInk) {
        // This method hides the base one of the same name, so the call has to be qualified;
        // without PanelKit:: it would call itself without end.
        return PanelKit::Button(name, parent, anchor, size, text, color, offset, fontSize,
                                textColor);
    }
    // A closed panel over the whole canvas; `shade` dims what lies below (alpha 0 keeps it
    // visible). Presses never reach the panels below it.
    template <class Panel>
    Panel* Screen(const char* name, eng::GameObject* canvas, Color shade) {
        eng::GameObject* g = ui::Fill(app, name, canvas);
        // The image takes raycasts whatever its alpha, and that is what stops the presses: the
        // character panel passes alpha 0 and still shields the hub. The object is active when it
        // is returned; the builders below switch it off as their last step, after the children are
        // in place.
        ui::AddImage(g, shade)->raycastTarget = true;
        return g->AddComponent<Panel>();
    }
    // A board with a title ribbon at its top.
    eng::GameObject* Board(const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 size,
                           const std::string& title, Vec2 offset = {}) {
        eng::GameObject* board = Card(name, parent, anchor, size, kBoard, offset);
        // The ribbon takes 60% of the board's width, for example 900 on a board 1500 wide. Its
        // object name matters too: BuildCharacterStore looks up "Ribbon" to hide it.
        eng::GameObject* ribbon = Card("Ribbon", board, {0.5f, 1.0f}, {size.x * 0.6f, 84}, kGold);
        Label("Title", ribbon, {0.5f, 0.5f}, {size.x * 0.6f, 80}, title, 46, kInk);
        return board;
    }
    // A bar along the bottom of the screen, under the panel's own buttons there: it covers the
    // hub's start row while a panel with a clear middle is open.
    void BottomBar(eng::GameObject* parent) {
        Card("BottomBar", parent, {0.5f, 0.0f}, {1960, 200}, kBoard, {0, 70});
    }
    eng::ui::Button* CloseButton(const std::string& name, eng::GameObject* parent) {
        // No listener is attached here. The caller adds one, because each panel closes through a
        // method of its own and the game-centre dialog is simply switched off.
        return Button(name, parent, {1.0f, 1.0f}, {76, 76}, "X", kMuted, {-18, -18}, 40,
                      Color::White());
    }
};

// ---------------------------------------------------------------- the hub

void BuildHub(Menu& m, GameManager& gm, MainPanel* hub) {
    eng::GameObject* p = hub->gameObject();

    // Top bar: the avatar in a frame, the title in the middle.
    eng::GameObject* avatar =
        m.Card("AvatarFrame", p, {0.0f, 1.0f}, {180, 180}, kCream, {120, -115});
    // An empty avatar list gives a frame without a picture. The hub keeps the image in touxiang,
    // so it can be changed after the build.
    hub->touxiang = m.Picture("touxiang", avatar, {0.5f, 0.5f}, {150, 150},
                              gm.touxiangList.empty() ? nullptr : gm.touxiangList[0]);
    eng::GameObject* title = m.Card("TitleRibbon", p, {0.5f, 1.0f}, {640, 120}, kBoard, {0, -80});
    m.Label("Title", title, {0.5f, 0.5f}, {640, 110}, T::kGameTitle, 72, kGold);

    // The panels, down the right side.
    struct Entry {
        const char* name;
        const char* text;
        Color color;
        // A pointer to a member function, so one loop can wire all the rows although each opens a
        // different panel.
        void (MainPanel::*open)();
    };
    const Entry entries[] = {
        {"character_store_btn", T::kCharacterStore, kCream, &MainPanel::OpenChatacterStorePanel},
        {"store_btn", T::kPropStore, kCream, &MainPanel::OpenStorePanel},
        {"sign_btn", T::kSignIn, kCream, &MainPanel::OpenSignPanel},
        {"treasure_btn", T::kChests, kGold, &MainPanel::OpenTreasurePanel},
        {"hub_setting_btn", T::kSettings, kMuted, &MainPanel::OpenSettingPanel},
    };
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        // Each row lies 128 below the one before, so the five offsets run from 0 to -512 and the
        // buttons, 110 high, keep a gap of 18.
        eng::ui::Button* b = m.Button(e.name, p, {1.0f, 0.78f}, {250, 110}, e.text, e.color,
                                      {-165, -128.0f * static_cast<float>(i)}, 46);
        // Copied out of the table because the array ends with this function while the listener
        // lives on; capturing e by reference would leave it dangling. The raw hub pointer is of
        // another kind: the button is a child of the hub's own object.
        auto open = e.open;
        b->onClick.AddListener([hub, open] { (hub->*open)(); });
    }

    // The start, with the quick side choices beside it.
    eng::ui::Button* start =
        m.Button("start_btn", p, {0.5f, 0.0f}, {460, 140}, T::kStart, kAction, {0, 110}, 64);
    // This way asks for the side first, in the side-choice panel. The two buttons beside it skip
    // that step and call the hub's method for their side directly.
    start->onClick.AddListener([hub] { hub->OpenModelPanel(); });
    eng::ui::Button* hide = m.Button("hide_btn", p, {0.5f, 0.0f}, {220, 110}, T::kQuickHide, kHider,
                                     {-380, 110}, 48, Color::White());
    hide->onClick.AddListener([hub] { hub->ChoicePlayerGame(); });
    eng::ui::Button* hunt = m.Button("hunt_btn", p, {0.5f, 0.0f}, {220, 110}, T::kQuickHunt,
                                     kHunter, {380, 110}, 48, Color::White());
    hunt->onClick.AddListener([hub] { hub->ChoiceEnemyGame(); });

    // The platform's pages and the game-centre prompt, under the avatar: shown only where a
    // platform answers.
    eng::ui::Button* yszc = m.Button("yszc_btn", p, {0.0f, 1.0f}, {200, 64}, T::kPrivacy,
                                     kBoardLight, {120, -250}, 30, Color::White());
    yszc->onClick.AddListener([hub] { hub->yszc(); });
    yszc->gameObject()->AddComponent<ADGGType>();
    eng::ui::Button* more = m.Button("more_btn", p, {0.0f, 1.0f}, {200, 64}, T::kMoreGames,
                                     kBoardLight, {120, -326}, 30, Color::White());
    more->onClick.AddListener([hub] { hub->more(); });
    more->gameObject()->AddComponent<ADGGType>();

    // A bare object that carries KelmScript. The dialog is a separate object, so switching the
    // dialog off does not switch off the one the script sits on.
    eng::GameObject* centre = ui::Rect(m.app, "GameCentre", p, {0.5f, 0.5f}, {}, {10, 10});
    auto* kelm = centre->AddComponent<KelmScript>();
    // Passed as a function, so the day is worked out at each call and not fixed when the menu is
    // built.
    kelm->dayOfMonth = [] { return Calendar::DayOfMonth(Calendar::Today()); };
    eng::ui::Button* entry =
        m.Button("kelm_btn", p, {0.0f, 1.0f}, {200, 64}, T::kGameCentre, kGold, {120, -402}, 30);
    entry->gameObject()->AddComponent<ADGGType>();
    eng::GameObject* dialog = m.Card("GameCenterLayer", p, {0.5f, 0.5f}, {760, 420}, kBoard);
    m.Label("Line", dialog, {0.5f, 0.65f}, {700, 80}, T::kGameCentreLine, 40);
    eng::ui::Button* go =
        m.Button("kelm_open_btn", dialog, {0.5f, 0.22f}, {300, 96}, T::kGameCentreGo, kAction);
    eng::ui::Button* shut = m.CloseButton("kelm_close_btn", dialog);
    dialog->SetActive(false);
    // The script gets the dialog and both buttons as plain objects: btn1 is the entry under the
    // avatar, btn2 the button inside the dialog. The clicks of these two go through the script,
    // while the dialog's close button hides it without asking the script.
    kelm->gamecenterLayer = dialog;
    kelm->btn1 = entry->gameObject();
    kelm->btn2 = go->gameObject();
    entry->onClick.AddListener([kelm] { kelm->clickbtn(); });
    go->onClick.AddListener([kelm] { kelm->open(); });
    shut->onClick.AddListener([dialog] { dialog->SetActive(false); });

    // A native advert card, bottom left; it stays empty where no advert service answers.
    eng::GameObject* native = ui::Rect(m.app, "NativeAd", p, {0.0f, 0.0f}, {200, 170}, {320, 220});
    // The script sits on the outer object and the visible card is its child. The card can
    // therefore start switched off below while the script's object stays active and keeps its
    // references to the card's images.
    auto* ad = native->AddComponent<Native_Selfad>();
    eng::GameObject* bg = m.Card("bg", native, {0.5f, 0.5f}, {320, 220}, kCream);
    ad->bg = bg->GetComponent<eng::ui::Image>();
    // The whole card is the click surface, so its image has to take raycasts. The Button component
    // is added straight to it, since the card already has its picture.
    ad->bg->raycastTarget = true;
    bg->AddComponent<eng::ui::Button>()->onClick.AddListener([ad] { ad->onAdClick(); });
    ad->logo = m.Picture("logo", bg, {0.15f, 0.85f}, {56, 56}, nullptr);
    ad->tp = m.Picture("tp", bg, {0.85f, 0.85f}, {64, 36}, nullptr, kGold);
    // The tag is a child of the tp picture, so it moves and hides together with it.
    m.Label("tag", ad->tp->gameObject(), {0.5f, 0.5f}, {64, 36}, T::kAdvert, 24, kInk);
    bg->SetActive(false);

    // The welcome overlay, gone 2 s after the hub is made.
    eng::GameObject* xinx = m.Card("xinx", p, {0.5f, 0.72f}, {1100, 170}, Color(0, 0, 0, 0.6f));
    m.Label("Welcome", xinx, {0.5f, 0.68f}, {1060, 80}, T::kWelcome, 56, kGold);
    m.Label("Line", xinx, {0.5f, 0.26f}, {1060, 60}, T::kWelcomeLine, 34);
    hub->xinx = xinx;

    // The start-up cover over the first two seconds of the run.
    eng::GameObject* cover = ui::Fill(m.app, "StartCover", p);
    // The cover hides the hub from sight but takes no presses itself.
    ui::AddImage(cover, Color(0.10f, 0.14f, 0.26f))->raycastTarget = false;
    m.Label("Title", cover, {0.5f, 0.55f}, {1200, 160}, T::kGameTitle, 110, kGold);
    m.Label("Loading", cover, {0.5f, 0.38f}, {900, 70}, T::kLoading, 40);
    cover->AddComponent<loadingEnable>();
}

// ---------------------------------------------------------------- the side choice

ModelPanel* BuildModelPanel(Menu& m, eng::GameObject* canvas) {
    auto* panel = m.Screen<ModelPanel>("ModelPanel", canvas, Color(0.04f, 0.06f, 0.12f, 0.82f));
    eng::GameObject* p = panel->gameObject();
    m.Label("Title", p, {0.5f, 0.88f}, {900, 100}, T::kChooseSide, 72, kGold);
    struct Side {
        const char* button;
        const char* title;
        const char* line;
        Color color;
        int character;
        float x;
    };
    // Row 0 must stay the hiders and row 1 the hunters, because the loop picks the panel's fields
    // and methods by index. The number after the colour is a character id used for the portrait:
    // ids 0 to 3 are hiders and 4 to 6 hunters, so each card shows the first character of its
    // side.
    const Side sides[2] = {{"choice_hider_btn", T::kHiderSide, T::kHiderLine, kHider, 0, -330},
                           {"choice_hunter_btn", T::kHunterSide, T::kHunterLine, kHunter, 4, 330}};
    const auto avatars = CharacterAvatars();
    for (int s = 0; s < 2; ++s) {
        const Side& side = sides[s];
        eng::ui::Button* card =
            m.Button(side.button, p, {0.5f, 0.52f}, {560, 560}, "", side.color, {side.x, 0});
        eng::GameObject* c = card->gameObject();
        // A list that is too short gives a card without a face instead of a read past the end: the
        // hunters' card needs at least five avatars.
        m.Picture("Face", c, {0.5f, 0.62f}, {260, 260},
                  avatars.size() > static_cast<size_t>(side.character)
                      ? avatars[static_cast<size_t>(side.character)]
                      : nullptr);
        m.Label("Side", c, {0.5f, 0.25f}, {520, 90}, side.title, 64);
        m.Label("Line", c, {0.5f, 0.11f}, {520, 50}, side.line, 32);
        auto* image = c->GetComponent<eng::ui::Image>();
        if (s == 0) {
            // The panel keeps the image of each card, so it can reach the two cards later without
            // looking them up.
            panel->player = image;
            card->onClick.AddListener([panel] { panel->ChoicePlayer(); });
        } else {
            panel->enemy = image;
            card->onClick.AddListener([panel] { panel->ChoiceEnemy(); });
        }
    }
    eng::ui::Button* into =
        m.Button("into_btn", p, {0.5f, 0.0f}, {400, 120}, T::kConfirm, kAction, {0, 110}, 56);
    // Choosing a card and confirming are separate steps: the cards report the choice, and this
    // button moves on to the characters. It goes through the panel's characterPanel field, which
    // BuildMenuPanels sets after both panels exist.
    into->onClick.AddListener([panel] { panel->IntoChoiceCharPanel(); });
    eng::ui::Button* back = m.Button("model_close_btn", p, {0.0f, 0.0f}, {240, 100}, T::kBack,
                                     kMuted, {170, 110}, 44, Color::White());
    back->onClick.AddListener([panel] { panel->CloseModelPanel(); });
    p->SetActive(false);
    return panel;
}

// ---------------------------------------------------------------- character and loadout

// A character button of the character panel: frame (child 0), portrait, lock overlay (child 2),
// name.
eng::GameObject* RoleButton(Menu& m, CharacterPanel* panel, eng::GameObject* parent, int id,
                            Vec2 anchor, const std::string& name, Color side) {
    eng::ui::Button* b =
        m.Button("role_" + std::to_string(id), parent, anchor, {200, 230}, "", kCream);
    eng::GameObject* g = b->gameObject();
    // The frame must be created first and the lock third, since the panel finds them by child
    // index; a new child belongs after the name. At 216 by 246 on a button of 200 by 230, the
    // frame stands out 8 on each side.
    eng::GameObject* frame = ui::Rect(m.app, "Frame", g, {0.5f, 0.5f}, {}, {216, 246});
    auto* frameImage = ui::AddImage(frame, Color::White());
    frameImage->type = eng::ui::Image::Type::Sliced;
    // Without this the frame could catch the press meant for the button it lies on.
    frameImage->raycastTarget = false;
    frame->SetActive(false);
    const auto avatars = CharacterAvatars();
    m.Picture(
        "Portrait", g, {0.5f, 0.6f}, {150, 150},
        static_cast<size_t>(id) < avatars.size() ? avatars[static_cast<size_t>(id)] : nullptr);
    // The lock is left switched on, so a character looks locked until the overlay is hidden.
    eng::GameObject* lock =
        m.Card("Lock", g, {0.5f, 0.5f}, {200, 230}, Color(0.05f, 0.05f, 0.1f, 0.72f));
    m.Label("Text", lock, {0.5f, 0.5f}, {190, 60}, T::kLocked, 30, kGold);
    m.Label("Name", g, {0.5f, 0.12f}, {190, 44}, name, 32, side);
    auto* bp = b;
    b->onClick.AddListener([panel, bp] { panel->SetDisplayModelImage(bp); });
    // Called for ids 0 to 6 in turn, so a button's place in allCharacter equals the character's
    // id. The object is also returned, for the caller's list of that side.
    panel->allCharacter.push_back(b);
    return g;
}

// Needs at least seven names, indexed by character id without a check. The hub pointer is stored
// in the panel, so the hub has to exist before this call.
CharacterPanel* BuildCharacterPanel(Menu& m, eng::GameObject* canvas, MainPanel* hub,
                                    const std::vector<std::string>& names) {
    // Alpha 0 keeps the middle of the screen clear, where the menu scene's character stands
    // between the two boards. The hub's start row would show through as well, hence the bar along
    // the bottom.
    auto* panel = m.Screen<CharacterPanel>("CharacterPanel", canvas, Color(0, 0, 0, 0));
    panel->mainPanel = hub;
    eng::GameObject* p = panel->gameObject();
    m.BottomBar(p);

    // Left: the characters of the chosen side.
    eng::GameObject* left =
        m.Board("Characters", p, {0.0f, 0.5f}, {560, 900}, T::kChooseCharacter, {310, 30});
    // Both groups fill the same board and use the same cells: hider 0 and hunter 4 both sit at
    // (0.30, 0.70). They are separate parents so that a whole side can be shown or hidden at once.
    panel->hiderBtnParent = ui::Fill(m.app, "HiderButtons", left);
    panel->hunterBtnParent = ui::Fill(m.app, "HunterButtons", left);
    for (int id = 0; id < 7; ++id) {
        const bool hider = id < 4;
        const int slot = hider ? id : id - 4;
        // Hiders form a grid of two by two: id 3 has slot 3, so column 1 and row 1, which gives
        // (0.70, 0.39). The three hunters put two in the upper row and centre the last below: id 6
        // has slot 2 and lands at (0.5, 0.39).
        const Vec2 anchor = hider ? Vec2{0.30f + 0.40f * static_cast<float>(slot % 2),
                                         0.70f - 0.31f * static_cast<float>(slot / 2)}
                                  : Vec2{slot < 2 ? 0.30f + 0.40f * static_cast<float>(slot) : 0.5f,
                                         slot < 2 ? 0.70f : 0.39f};
        eng::GameObject* b =
            RoleButton(m, panel, hider ? panel->hiderBtnParent : panel->hunterBtnParent, id, anchor,
                       names[static_cast<size_t>(id)], hider ? kHider : kHunter);
        (hider ? panel->hiderBtn : panel->hunterBtn).push_back(b);
    }

    // Right: the props in stock and the loadout.
    eng::GameObject* right = m.Board("Props", p, {1.0f, 0.5f}, {560, 900}, T::kProps, {-310, 30});
    m.Label("Hint", right, {0.5f, 0.87f}, {520, 44}, T::kNoProps, 28, kMuted);
    for (int i = 0; i < 6; ++i) {
        // Three columns and two rows, from the remainder and the whole quotient of i by 3: prop 4
        // is in column 1, row 1, at (0.5, 0.50).
        const Vec2 anchor{0.2f + 0.3f * static_cast<float>(i % 3),
                          0.72f - 0.22f * static_cast<float>(i / 3)};
        // The button's object name is the prop's key, and its place in allProp is the prop's
        // index, so either one identifies the prop.
        eng::ui::Button* b = m.Button(kPropKeys[i], right, anchor, {150, 170}, "", kBoardLight);
        eng::GameObject* frame =
            ui::Rect(m.app, "Frame", b->gameObject(), {0.5f, 0.6f}, {}, {120, 120});
        auto* frameImage = ui::AddImage(frame, Color::White());
        frameImage->sprite = menus::Icon(CharacterPanel::kFrameOther);
        frameImage->raycastTarget = false;
        m.Picture("Icon", frame, {0.5f, 0.5f}, {96, 96}, menus::Icon(kPropIcons[i]));
        m.Label("Name", b->gameObject(), {0.5f, 0.12f}, {150, 40},
                Constants::propName[static_cast<size_t>(i)], 28);
        auto* bp = b;
        // The handler gets the button itself, so one panel method serves all six props.
        b->onClick.AddListener([panel, bp] { panel->ChoiceProp(bp); });
        panel->allProp.push_back(b);
    }
    m.Label("Loadout", right, {0.5f, 0.36f}, {520, 50}, T::kLoadout, 32, kGold);
    for (int k = 0; k < 3; ++k) {
        eng::ui::Button* slot = m.Button("used_prop_" + std::to_string(k), right,
                                         {0.2f + 0.3f * static_cast<float>(k), 0.23f}, {130, 130},
                                         "", Color(0.05f, 0.07f, 0.14f, 0.9f));
        // A slot starts with the "PeekIcon/null" icon. The picture exists from the start, so
        // filling or emptying a slot only needs a change of its sprite.
        m.Picture("Icon", slot->gameObject(), {0.5f, 0.5f}, {100, 100},
                  menus::Icon("PeekIcon/null"));
        auto* sp = slot;
        // Pressing a loadout slot hands that slot's button to the panel for removal. The slots go
        // into usedProp from left to right.
        slot->onClick.AddListener([panel, sp] { panel->RemoveUsedProp(sp); });
        panel->usedProp.push_back(slot);
    }

    eng::ui::Button* start =
        m.Button("start_game_btn", p, {0.5f, 0.0f}, {460, 140}, T::kStart, kAction, {0, 110}, 64);
    start->onClick.AddListener([panel] { panel->StartGame(); });
    eng::ui::Button* close = m.Button("character_close_btn", p, {0.5f, 0.0f}, {220, 100}, T::kBack,
                                      kMuted, {-400, 110}, 44, Color::White());
    close->onClick.AddListener([panel] { panel->CloseCharacterPanel(); });
    p->SetActive(false);
    return panel;
}

// ---------------------------------------------------------------- the character store

ChatacterStorePanel* BuildCharacterStore(Menu& m, eng::GameObject* canvas,
                                         const std::vector<std::string>& names) {
    auto* panel = m.Screen<ChatacterStorePanel>("ChatacterStorePanel", canvas, Color(0, 0, 0, 0));
    eng::GameObject* p = panel->gameObject();
    m.BottomBar(p);
    eng::GameObject* left =
        m.Board("Gallery", p, {0.0f, 0.5f}, {640, 900}, T::kCharacterGallery, {350, 30});
    m.Label("Hiders", left, {0.5f, 0.86f}, {600, 44}, T::kHiders, 34, kHider);
    m.Label("Hunters", left, {0.5f, 0.43f}, {600, 44}, T::kHunters, 34, kHunter);
    static const char* const kNames[7] = {"player1", "player2", "player3", "player4",
                                          "enemy1",  "enemy2",  "enemy3"};
    for (int id = 0; id < 7; ++id) {
        const bool hider = id < 4;
        const int slot = hider ? id : id - 4;
        // One row for each side, 0.24 apart. The hiders start at 0.14 and end at 0.86; the three
        // hunters start at 0.26 and end at 0.74, so both rows are centred on the board.
        const Vec2 anchor = hider ? Vec2{0.14f + 0.24f * static_cast<float>(slot), 0.68f}
                                  : Vec2{0.26f + 0.24f * static_cast<float>(slot), 0.25f};
        eng::ui::Button* b = m.Button(kNames[id], left, anchor, {140, 200}, "", kCream);
        eng::GameObject* g = b->gameObject();
        eng::GameObject* frame = ui::Rect(m.app, "Frame", g, {0.5f, 0.6f}, {}, {130, 130});
        auto* frameImage = ui::AddImage(frame, Color::White());
        frameImage->sprite = menus::Icon(CharacterPanel::kFrameOther);
        frameImage->type = eng::ui::Image::Type::Sliced;
        frameImage->raycastTarget = false;
        // Left without a sprite, unlike the portraits of the character panel, which are set while
        // building. It is a child of the frame, while the lock and the name are children of the
        // button.
        m.Picture("Portrait", frame, {0.5f, 0.5f}, {112, 112}, nullptr);
        eng::GameObject* lock =
            m.Card("Lock", g, {0.5f, 0.5f}, {140, 200}, Color(0.05f, 0.05f, 0.1f, 0.7f));
        m.Label("Text", lock, {0.5f, 0.6f}, {130, 40}, "?", 56, kGold);
        m.Label("Name", g, {0.5f, 0.12f}, {136, 40}, names[static_cast<size_t>(id)], 28,
                hider ? kHider : kHunter);
        panel->allCharacters.push_back(b);
        // allCharacters holds all seven by id; playersBtn repeats the first four, the hiders.
        if (hider) panel->playersBtn.push_back(b);
    }

    eng::GameObject* right = m.Board("Info", p, {1.0f, 0.5f}, {560, 900}, "", {-310, 30});
    // The name label takes the ribbon's place at the top of this board, so the ribbon is hidden.
    // The result of Find is used without a check, which relies on Board giving its child exactly
    // this name.
    right->transform().Find("Ribbon")->gameObject()->SetActive(false);
    panel->name = m.Label("name", right, {0.5f, 0.9f}, {520, 90}, "", 64, kGold);
    panel->info = m.Label("info", right, {0.5f, 0.66f}, {500, 300}, "", 32);
    panel->info->alignment = eng::ui::TextAnchor::UpperLeft;
    m.Label("FragmentsLabel", right, {0.5f, 0.44f}, {500, 44}, T::kFragments, 32, kMuted);
    eng::GameObject* bar = ui::Rect(m.app, "FragmentBar", right, {0.5f, 0.37f}, {}, {440, 44});
    ui::AddImage(bar, Color(0.05f, 0.07f, 0.14f))->raycastTarget = false;
    // The gold fill covers the whole bar, and as a horizontally filled image it shows only the
    // part given by its fill amount. The count label is created after it, so that the text lies
    // over the gold.
    panel->imageClip = ui::AddImage(ui::Fill(m.app, "Fill", bar), kGold);
    panel->imageClip->type = eng::ui::Image::Type::Filled;
    panel->imageClip->fillMethod = eng::ui::Image::FillMethod::Horizontal;
    panel->imageClip->raycastTarget = false;
    panel->clip = m.Label("clip", bar, {0.5f, 0.5f}, {440, 44}, "0/3", 32, kInk);
    // The two unlock buttons and the use button share one spot and one size, so the layout works
    // with one of them shown at a time. All three are still active after the build, and the panel
    // holds the object of each to switch it.
    panel->unlockBtnObj =
        m.Button("unlock_btn", right, {0.5f, 0.2f}, {380, 110}, T::kUnlockFragments, kGold)
            ->gameObject();
    panel->unlockBtnObj_video = m.Button("unlock_btn_video", right, {0.5f, 0.2f}, {380, 110},
                                         T::kUnlockVideo, kVideo, {}, 40, Color::White())
                                    ->gameObject();
    panel->use_btn =
        m.Button("use_btn", right, {0.5f, 0.2f}, {380, 110}, T::kUse, kAction)->gameObject();
    eng::ui::Button* close = m.CloseButton("chatacter_store_close_btn", right);
    close->onClick.AddListener([panel] { panel->CloseChatacterStorePanel(); });
    p->SetActive(false);
    return panel;
}

// ---------------------------------------------------------------- the prop store

StorePanel* BuildStore(Menu& m, eng::GameObject* canvas) {
    auto* panel = m.Screen<StorePanel>("StorePanel", canvas, Color(0.02f, 0.03f, 0.08f, 0.7f));
    eng::GameObject* p = panel->gameObject();
    eng::GameObject* board = m.Board("Board", p, {0.5f, 0.5f}, {1500, 900}, T::kPropShop, {0, -20});
    eng::GameObject* coins =
        m.Card("Coins", board, {0.0f, 1.0f}, {340, 80}, Color(0, 0, 0, 0.45f), {220, -70});
    m.Picture("Coin", coins, {0.0f, 0.5f}, {60, 60}, sprites::Coin(), Color::White(), {45, 0});
    panel->textMoney =
        m.Label("textMoney", coins, {0.5f, 0.5f}, {220, 70}, "0", 46, kGold, {30, 0});
    for (int i = 0; i < 6; ++i) {
        // The same three by two layout as the character panel's props, spread over a wider board:
        // prop 5 is in column 2, row 1, at (0.82, 0.30).
        const Vec2 anchor{0.18f + 0.32f * static_cast<float>(i % 3),
                          0.66f - 0.36f * static_cast<float>(i / 3)};
        eng::GameObject* card =
            m.Card(std::string("Row_") + kPropKeys[i], board, anchor, {420, 290}, kCream);
        m.Picture("Icon", card, {0.22f, 0.62f}, {130, 130}, menus::Icon(kPropIcons[i]));
        m.Label("Name", card, {0.68f, 0.78f}, {240, 56},
                Constants::propName[static_cast<size_t>(i)], 40, kInk);
        char price[32];
        // snprintf cuts a caption that does not fit the 32 bytes, end mark included, so a long
        // currency word would lose its tail but not overrun the buffer.
        std::snprintf(price, sizeof price, "%d%s", kPrices[i], T::kCoins);
        m.Label("Price", card, {0.68f, 0.58f}, {240, 46}, price, 32, Color(0.75f, 0.45f, 0.05f));
        m.Label("StockLabel", card, {0.6f, 0.40f}, {140, 40}, T::kStock, 28, kMuted);
        // propsNum and propsBuy grow together, one entry a turn, so the same index gives the stock
        // label and the buy button of one prop.
        panel->propsNum.push_back(
            m.Label("propsNum", card, {0.82f, 0.40f}, {90, 40}, "0", 32, kInk));
        eng::ui::Button* buy = m.Button(std::string("buy_") + kPropKeys[i], card, {0.5f, 0.15f},
                                        {300, 72}, T::kBuy, kAction, {}, 36);
        auto* bp = buy;
        buy->onClick.AddListener([panel, bp] { panel->OpenBuyingTips(bp); });
        panel->propsBuy.push_back(buy);
    }
    eng::ui::Button* video = m.Button("excitation_btn", board, {1.0f, 1.0f}, {380, 80},
                                      T::kCoinVideo, kVideo, {-300, -70}, 32, Color::White());
    video->onClick.AddListener([panel] { panel->Excitation(); });
    eng::ui::Button* close = m.CloseButton("store_close_btn", board);
    close->onClick.AddListener([panel] { panel->CloseStorePanel(); });

    // The tip of a purchase the coins do not cover.
    eng::GameObject* tip = ui::Fill(m.app, "buyTipPanel", p);
    // The tip covers the whole store and takes raycasts, so the buy buttons and the close button
    // behind it cannot be pressed while it is open. As a child of the store panel, it disappears
    // along with it.
    ui::AddImage(tip, Color(0, 0, 0, 0.55f))->raycastTarget = true;
    eng::GameObject* box = m.Board("Box", tip, {0.5f, 0.5f}, {860, 520}, T::kTipTitle);
    m.Label("Line", box, {0.5f, 0.7f}, {800, 60}, T::kTipLine, 40);
    panel->buyPropName = m.Label("buyPropName", box, {0.5f, 0.55f}, {800, 70}, "", 56, kGold);
    eng::ui::Button* flat =
        m.Button("tip_buy_btn", box, {0.28f, 0.25f}, {340, 100}, T::kTipBuyFlat, kAction, {}, 36);
    flat->onClick.AddListener([panel] { panel->BuyProp(); });
    eng::ui::Button* free = m.Button("tip_video_btn", box, {0.72f, 0.25f}, {340, 100}, T::kTipVideo,
                                     kVideo, {}, 36, Color::White());
    // The video's callback can come long after the press, when the panel may be gone, so it holds
    // a Ref and tests it before use. The other listeners keep a raw pointer, because they run only
    // from buttons that belong to the panel itself.
    eng::Ref<StorePanel> store(panel);
    free->onClick.AddListener([store] {
        // The free prop comes only after a whole rewarded video.
        menus::RewardedVideo([store] {
            if (store) store->BuyProp_Video();
        });
    });
    eng::ui::Button* cancel = m.CloseButton("tip_cancel_btn", box);
    cancel->onClick.AddListener([panel] { panel->CancelBuy(); });
    tip->SetActive(false);
    panel->buyTipPanel = tip;
    p->SetActive(false);
    return panel;
}

// ---------------------------------------------------------------- sign-in and chests

SignPanel* BuildSignPanel(Menu& m, eng::GameObject* canvas) {
    auto* panel = m.Screen<SignPanel>("SignPanel", canvas, Color(0.02f, 0.03f, 0.08f, 0.7f));
    eng::GameObject* p = panel->gameObject();
    eng::GameObject* board = m.Board("Board", p, {0.5f, 0.5f}, {1640, 700}, T::kSignTitle);
    const auto avatars = CharacterAvatars();
    for (int d = 1; d <= 7; ++d) {
        const bool last = d == 7;
        // Day 1 stands at 0.08, day 4 at 0.50 and day 7 at 0.92, so the row is centred. A step of
        // 0.14 on a board 1640 wide is about 230, which leaves about 20 between cells 210 wide.
        const float x = 0.08f + 0.14f * static_cast<float>(d - 1);
        eng::ui::Button* cell = m.Button("sign_day_" + std::to_string(d), board, {x, 0.55f},
                                         {210, last ? 330.0f : 300.0f}, "", kCream);
        eng::GameObject* g = cell->gameObject();
        // Child 0 the today highlight, 1 the gift, 2 the caption, 3 the taken mark.
        eng::GameObject* glow =
            ui::Rect(m.app, "Today", g, {0.5f, 0.5f}, {}, {236, last ? 356.0f : 326.0f});
        auto* glowImage = ui::AddImage(glow, Color::White());
        glowImage->sprite = menus::Icon(CharacterPanel::kFrameChosen);
        glowImage->type = eng::ui::Image::Type::Sliced;
        glowImage->raycastTarget = false;
        // Day 7 shows the avatar of character 5, the second hunter. If the list has no such entry,
        // it shows the coin like the other days.
        m.Picture("Gift", g, {0.5f, 0.56f}, {130, 130},
                  last && avatars.size() > 5 ? avatars[5] : sprites::Coin());
        char day[32];
        // T::kDay is itself the format, so its text must hold exactly one conversion for an int. A
        // longer result is cut to fit the 32 bytes.
        std::snprintf(day, sizeof day, T::kDay, d);
        // Groups both labels under one child, which keeps the taken mark at index 3. As direct
        // children of the cell they would push it to 4.
        eng::GameObject* caption = ui::Rect(m.app, "Caption", g, {0.5f, 0.5f}, {}, {200, 300});
        m.Label("Day", caption, {0.5f, 0.93f}, {200, 44}, day, 34, kInk);
        m.Label("What", caption, {0.5f, 0.1f}, {200, 44}, last ? T::kCharacterGift : T::kCoinGift,
                30, Color(0.75f, 0.45f, 0.05f));
        eng::GameObject* taken = m.Card("Taken", g, {0.5f, 0.5f}, {210, last ? 330.0f : 300.0f},
                                        Color(0.1f, 0.12f, 0.2f, 0.72f));
        m.Label("Mark", taken, {0.5f, 0.5f}, {200, 60}, T::kTaken, 42, kGold);
        taken->SetActive(false);
        eng::Transform* ct = &g->transform();
        cell->onClick.AddListener([panel, ct] { panel->SignInCurrentGitf(ct); });
        // The same transform goes to the click handler and into the list, where day d has index d
        // - 1.
        panel->gifts.push_back(ct);
    }
    eng::ui::Button* video = m.Button("double_btn", board, {0.5f, 0.0f}, {420, 110}, T::kSignVideo,
                                      kVideo, {0, 100}, 44, Color::White());
    video->onClick.AddListener([panel] { panel->DoubleGitf(); });
    panel->Doublebtn = video->gameObject();
    eng::ui::Button* close = m.CloseButton("sign_close_btn", board);
    close->onClick.AddListener([panel] { panel->CloseSignPanel(); });
    p->SetActive(false);
    return panel;
}

// A chest drawn with boxes: body, lid, band and lock, in `wood` with gold fittings.
void Chest(Menu& m, eng::GameObject* parent, Vec2 anchor, Color wood, Color band) {
    eng::GameObject* chest = ui::Rect(m.app, "Chest", parent, anchor, {}, {260, 200});
    m.Card("Body", chest, {0.5f, 0.32f}, {250, 130}, wood);
    // The lid is a lighter shade worked out from the wood: 0.62, 0.40, 0.22 becomes about 0.71,
    // 0.46, 0.24. The result is not clamped here, so a red or green above roughly 0.87 would pass
    // 1.
    m.Card("Lid", chest, {0.5f, 0.78f}, {262, 80},
           Color(wood.r * 1.15f, wood.g * 1.15f, wood.b * 1.1f));
    // Bands and lock come after the body and the lid, so that they lie on top of both.
    m.Card("BandL", chest, {0.2f, 0.5f}, {26, 200}, band);
    m.Card("BandR", chest, {0.8f, 0.5f}, {26, 200}, band);
    m.Card("Lock", chest, {0.5f, 0.55f}, {56, 64}, band);
}

TreasurePanel* BuildTreasurePanel(Menu& m, eng::GameObject* canvas) {
    auto* panel =
        m.Screen<TreasurePanel>("TreasurePanel", canvas, Color(0.02f, 0.03f, 0.08f, 0.7f));
    eng::GameObject* p = panel->gameObject();
    eng::GameObject* board = m.Board("Board", p, {0.5f, 0.5f}, {1200, 760}, T::kChestTitle);
    // The hint is kept in the panel's explain field, so its text can be replaced after the build.
    panel->explain = m.Label("explain", board, {0.5f, 0.83f}, {1000, 56}, T::kChestHint, 38);
    struct Box {
        const char* title;
        const char* button;
        const char* text;
        Color wood, band, color;
        float x;
        void (TreasurePanel::*open)();
    };
    // Each row carries a chest's captions, colours, position and opening method, so both cards
    // come from one loop. The button name also names the card, as in "Card_super_box_btn", and has
    // to stay distinct.
    const Box boxes[2] = {
        {T::kOrdinaryChest, "ordinary_box_btn", T::kOpenFree, Color(0.62f, 0.40f, 0.22f),
         Color(0.85f, 0.78f, 0.55f), kAction, 0.28f, &TreasurePanel::OpenOrdinaryBox},
        {T::kSuperChest, "super_box_btn", T::kOpenVideo, Color(0.45f, 0.22f, 0.62f), kGold, kVideo,
         0.72f, &TreasurePanel::OpenSuperBox},
    };
    for (const Box& b : boxes) {
        eng::GameObject* card =
            m.Card(std::string("Card_") + b.button, board, {b.x, 0.45f}, {480, 520}, kBoardLight);
        m.Label("Name", card, {0.5f, 0.9f}, {440, 60}, b.title, 46, kGold);
        Chest(m, card, {0.5f, 0.55f}, b.wood, b.band);
        eng::ui::Button* open = m.Button(b.button, card, {0.5f, 0.13f}, {360, 100}, b.text, b.color,
                                         {}, 40, Color::White());
        // Copied for the same reason as in the hub: the table is gone once the function returns,
        // but the listener is not.
        auto fn = b.open;
        open->onClick.AddListener([panel, fn] { (panel->*fn)(); });
    }
    eng::ui::Button* close = m.CloseButton("treasure_close_btn", board);
    close->onClick.AddListener([panel] { panel->CloseTreasurePanel(); });
    p->SetActive(false);
    return panel;
}

}  // namespace

// Returns the hub, which holds pointers to the panels made here; the game manager's mainPanel is
// set as well. The canvas must exist already, and the hub is the only panel left open.
MainPanel* BuildMenuPanels(eng::Application& app, GameManager& gm, eng::GameObject* canvas) {
    // The inner braces initialise the PanelKit base with the application. The helper lives only
    // for this call, so listeners must not capture it.
    Menu m{{app}};
    // The hub: clear in the middle, where the menu scene's character stands.
    eng::GameObject* hubObject = ui::Fill(app, "MainPanel", canvas);
    // A fully transparent image that takes no raycasts: presses beside the hub's buttons are not
    // caught by the hub's own background.
    ui::AddImage(hubObject, Color(0, 0, 0, 0))->raycastTarget = false;
    auto* hub = hubObject->AddComponent<MainPanel>();
    gm.mainPanel = hub;
    BuildHub(m, gm, hub);

    // One vector for both character panels, so the gallery and the choice show the same name for
    // an id. Both builders read ids 0 to 6, so the table needs seven entries.
    const std::vector<std::string> names(std::begin(T::kCharacterNames),
                                         std::end(T::kCharacterNames));
    // From here on the panels are added to the canvas after the hub, so that an open one lies over
    // it.
    hub->chatacterStorePanel = BuildCharacterStore(m, canvas, names);
    hub->characterPanel = BuildCharacterPanel(m, canvas, hub, names);
    hub->modelPanel = BuildModelPanel(m, canvas);
    // Set here because the side choice leads on to the character panel, and only now do both
    // exist.
    hub->modelPanel->characterPanel = hub->characterPanel;
    hub->storePanel = BuildStore(m, canvas);
    hub->signPanel = BuildSignPanel(m, canvas);
    hub->treasurePanel = BuildTreasurePanel(m, canvas);
    hub->settingPanel = BuildSettingPanel(app, canvas, false);
    return hub;
}

// Hands the award panel to the store and the chests, the two panels here that take one. A panel
// that was not built is skipped, and the pointer is stored as given, so a null clears the link.
// Call it after BuildMenuPanels has filled the hub's fields; earlier there is nothing to link.
void LinkMenuRewards(MainPanel& hub, AwardPanel* award) {
    if (hub.storePanel) hub.storePanel->awardPanel = award;
    if (hub.treasurePanel) hub.treasurePanel->awardPanel = award;
}

}  // namespace content
