/*
 * Plays matches without a player, from the menus to the settlement and back, and gives the window
 * its keyboard and cursor handling. RunMatches checks the save, adds one bot for the whole run and
 * calls PlayOne for each match. PlayOne presses its way through the menus with StartFromMenus,
 * then steps the loop while it watches the game's singletons and panels and clicks the buttons a
 * person would. The next match starts from the menus again, so a match counts as finished only
 * once the main scene is back and its GameSys is gone.
 */
#include "app/MatchRunner.h"

#include "app/MenuPilot.h"
#include "app/ProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bot/HumanSeatBot.h"
#include "game/character/CharacterManager.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/framework/ResSvc.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/SettlePanel.h"
#include "game/menus/AwardPanel.h"
#include "game/menus/MainPanel.h"

namespace app {

namespace {

// A match that has not reached its settlement after this much game time is reported as
// unfinished (the clock alone ends a match 600 s after play starts).
constexpr double kMatchTimeLimit = 1500.0;
// How long the bot looks at the settlement and at a reward box before confirming.
constexpr double kSettlementReadTime = 6.0;
constexpr double kAwardReadTime = 3.0;

// A null component counts as hidden, so callers can pass a panel that does not exist yet.
bool Shown(const eng::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

// The desktop's share of the match: the cursor is captured for mouse look only while the player
// moves the character (released in the guide, the pause menu and the settlement), and Escape or
// a lost focus opens the pause menu through the HUD's settings button, as a tap on it would.
class DesktopControls : public eng::Behaviour {
  public:
    // The callbacks capture nothing and look the singletons up at each key press, because GameSys
    // comes and goes with the match while this object stays.
    void Awake() override {
        eng::Screen::Get().onPause = [] {
            GameSys* gs = GameSys::Instance;
            GameManager* gm = GameManager::Instance;
            GamePanel* hud = gm ? gm->gamePanel : nullptr;
            eng::Application& app = eng::Application::Current();
            // Escape toggles: a second press closes the pause menu as its continue button does.
            if (hud && hud->settingPanel && hud->settingPanel->activeInHierarchy()) {
                eng::ui::ClickButton(app, "coutinue_btn");
            } else if (gs && gs->startGame && gs->playerUI && gs->playerUI->activeInHierarchy()) {
                eng::ui::ClickButton(app, "setting_btn");
            }
        };
        // Enter or Space closes the guide before the match, as its button does.
        eng::Screen::Get().onConfirm = [] {
            GameManager* gm = GameManager::Instance;
            GamePanel* hud = gm ? gm->gamePanel : nullptr;
            if (!hud || !hud->guidePanel || !hud->guidePanel->activeInHierarchy()) return;
            if (eng::Transform* close = hud->guidePanel->transform().Find("cancel_btn")) {
                if (auto* b = close->gameObject()->GetComponent<eng::ui::Button>()) b->Click();
            }
        };
    }
    void Update() override {
        GameSys* gs = GameSys::Instance;
        GameManager* gm = GameManager::Instance;
        // A different GameSys means a new match with its own buttons, so the keys are bound once
        // for each. match_ is set first, so playerUI has to be there by the first Update that sees
        // the new match.
        if (gs && match_.get() != gs) {
            match_ = gs;
            BindActionKeys();
        }
        // Worked out again each frame, so the cursor is freed as soon as the player's controls are
        // hidden or the settlement appears, without either having to report it.
        bool playing = gs && gs->startGame && gs->playerUI && gs->playerUI->activeInHierarchy() &&
                       !(gm && Shown(gm->settlePanel));
        eng::Screen::Get().cursorLocked = playing;
    }

  private:
    // Keys for the character's on-screen buttons, each shown as a small letter on its button.
    void BindActionKeys() {
        static const std::pair<const char*, const char*> kKeys[] = {
            {"X", "repair_btn"},      {"C", "heal_btn"},     {"V", "revive_btn"},
            {"T", "help_btn"},        {"Z", "attack_btn"},   {"Q", "change_btn"},
            {"F", "sceneChange_btn"}, {"E", "interact_btn"}, {"R", "reset_btn"},
            {"1", "prop_btn_0"},      {"2", "prop_btn_1"},   {"3", "prop_btn_2"}};
        eng::Application& app = eng::Application::Current();
        eng::Screen& screen = eng::Screen::Get(app);
        GameSys* gs = GameSys::Instance;
        if (!gs || !gs->playerUI) return;
        auto hint = [&](const std::string& key, const char* name) {
            eng::Transform* button = FindBelow(gs->playerUI->transform(), name);
            // A button that is missing gets no label, and one that already has a label gets no
            // second.
            if (!button || button->Find("KeyHint")) return;
            eng::GameObject* go = app.CreateObject("KeyHint", button);
            auto* rect = go->AddComponent<eng::ui::RectTransform>();
            // Anchor and pivot name the same corner, so the label sits in that corner of the
            // button and extends inward from it.
            rect->anchorMin = rect->anchorMax = {1.0f, 0.0f};
            rect->pivot = {1.0f, 0.0f};
            // Single letters and digits get 44 units; the words Space and Shift need the wider 96.
            rect->sizeDelta = {key.size() > 1 ? 96.0f : 44.0f, 40};
            auto* text = go->AddComponent<eng::ui::Text>();
            text->text = key;
            text->fontSize = 28;
            text->alignment = eng::ui::TextAnchor::MiddleCenter;
            text->color = eng::Color(1, 1, 1, 0.9f);
            // The label lies on top of the button and must not catch the clicks meant for it.
            text->raycastTarget = false;
        };
        for (const auto& [key, name] : kKeys) {
            screen.BindKey(key, name);
            hint(key, name);
        }
        // Jump and sprint read their keys directly (Space, Shift); their buttons show them too.
        hint("Space", "jump_btn");
        hint("Shift", "sprint_btn");
    }
    // Searches depth first: each child is compared and then its whole subtree, before the next
    // sibling. The first match wins, `t` itself is not compared, and null means that no such name
    // exists below it.
    static eng::Transform* FindBelow(eng::Transform& t, const std::string& name) {
        for (eng::Transform* c : t.children()) {
            if (c->gameObject()->name() == name) return c;
            if (eng::Transform* found = FindBelow(*c, name)) return found;
        }
        return nullptr;
    }
    // The match whose buttons the keys were last bound for.
    eng::Ref<GameSys> match_;
};

// Plays one match from the menus until the main scene is back. If the managers are missing or a
// menu button does not answer, the result is returned as it was constructed, without waiting for
// the time limit.
MatchResult PlayOne(eng::Application& app, eng::HeadlessLoop& loop, const MatchOptions& o) {
    MatchResult r;
    GameManager* gm = GameManager::Instance;
    if (!gm || !ResSvc::Instance) return r;
    if (!StartFromMenus(app, loop, o)) return r;

    // Moments in game time, with -1 for "has not happened yet". The condition below is called
    // again and again during the match and keeps its state in these variables.
    double playStart = -1, settledAt = -1, awardAt = -1, lastPress = -1;
    bool gaveUp = false;
    // The reward box lives in the persistent template: look it up once, not every frame.
    eng::Ref<AwardPanel> awardRef(app.FindObjectOfType<AwardPanel>(true));
    bool settled = false;
    const double start = app.time();
    bool done = loop.RunUntil(
        [&] {
            double now = app.time();
            if (GameSys* gs = GameSys::Instance) {
                if (gs->startGame && playStart < 0) playStart = now;
                // Copied while the match runs, because GameSys is gone by the time the main scene
                // is back. A match that is given up has no settlement, so these last copies are
                // what it reports.
                if (!settled) {
                    r.machines = gs->repairNum;
                    r.eliminations = gs->aiDeathNum;
                }
            }
            // Leaving the match from the settings panel: open it, then give up.
            if (o.giveUpAfter >= 0 && playStart >= 0 && !settled &&
                now - playStart >= o.giveUpAfter && now - lastPress > 0.5) {
                // Noted even when the click fails, which spaces the tries by more than half a
                // second. Example: with giveUpAfter 30 and play started at 12, the settings button
                // is first pressed at 42, and the leave button is pressed after 42.5 and again
                // until the match is left.
                lastPress = now;
                // gaveUp is set only when the click worked; otherwise the next try goes for the
                // settings button again. The play time ends at this press, not when the scene
                // changes.
                if (!gaveUp && eng::ui::ClickButton(app, "setting_btn")) {
                    gaveUp = true;
                    r.playTime = now - playStart;
                } else if (gaveUp) {
                    eng::ui::ClickButton(app, "return_btn");
                }
            }
            SettlePanel* settle = gm->settlePanel;
            // Taken once, in the first frame that shows the settlement; from then on the counters
            // above are frozen and giving up is no longer tried.
            if (!settled && Shown(settle)) {
                settled = true;
                settledAt = now;
                if (GameSys* gs = GameSys::Instance) {
                    r.won = gs->final;
                    r.reason = gs->endReason;
                    r.machines = gs->repairNum;
                    r.eliminations = gs->aiDeathNum;
                }
                // Stays 0 when the settlement comes without play ever having started.
                r.playTime = playStart >= 0 ? now - playStart : 0;
            }
            if (settled && Shown(settle)) {
                // Read again in each frame while the panel is up, so the last value shown is the
                // one reported.
                r.points = settle->levelNum;
                // Example: a settlement first seen at 600 is confirmed just after 606, and about
                // once a second from then on if the panel stays.
                if (now - settledAt > kSettlementReadTime && now - lastPress > 1.0) {
                    lastPress = now;
                    eng::ui::ClickButton(app, "settle_confirm_btn");
                }
            }
            AwardPanel* award = awardRef.get();
            if (Shown(award)) {
                if (awardAt < 0) awardAt = now;
                // Shares lastPress with the settlement, so the two buttons are never clicked
                // within the same second.
                if (now - awardAt > kAwardReadTime && now - lastPress > 1.0) {
                    lastPress = now;
                    eng::ui::ClickButton(app, "award_close_btn");
                }
            }
            // The scene name alone is not enough: a panel still open over the main scene would be
            // in the way of the next match's menu presses.
            bool backInMain = app.activeSceneName() == "Main" && !Shown(settle) && !Shown(award) &&
                              !GameSys::Instance;
            // Leaving early needs no settlement. It counts as a finished match that was lost, with
            // its own reason.
            if (gaveUp && backInMain) {
                r.won = false;
                r.reason = "give_up";
                return true;
            }
            return settled && backInMain;
        },
        kMatchTimeLimit);
    (void)start;
    // Running into the time limit leaves this false, and RunMatches counts the match as
    // unfinished.
    r.finished = done;
    if (gm->playerData) {
        r.level = gm->playerData->level;
        r.levelPrg = gm->playerData->levelPrg;
    }
    return r;
}

}  // namespace

// Presses the buttons that lead from the hub into a match, in the order StartPresses gives. Only a
// prop may be left out; any other button that does not answer ends the attempt with false, since
// the presses after it would meet the wrong panel.
bool StartFromMenus(eng::Application& app, eng::HeadlessLoop& loop, const MatchOptions& o) {
    MenuHand hand(app, loop);
    for (const std::string& name : StartPresses(o)) {
        // A prop's key is also the name of its button, so the loadout tells which presses may be
        // skipped.
        const bool isProp = std::find(o.props.begin(), o.props.end(), name) != o.props.end();
        if (isProp && !hand.Pressable(name)) {
            // The stock ran out in an earlier match of this run: its button is hidden.
            LOG_WARN("no {} left: the match starts without it", name);
            continue;
        }
        if (!hand.Press(name)) {
            std::fprintf(stderr, "hideandseek: the menu button %s did not answer\n", name.c_str());
            return false;
        }
    }
    return true;
}

// Gives a pointer into `data`, so the caller can read the stock or change it in place, as long as
// `data` lives. An unknown key gives null, which RunMatches treats like an empty stock.
int* PropStock(PlayerData& data, const std::string& key) {
    if (key == "bloodBag") return &data.bloodBag;
    if (key == "speedShoes") return &data.speedShoes;
    if (key == "perspectivePowder") return &data.perspectivePowder;
    if (key == "flashCamera") return &data.flashCamera;
    if (key == "ITill") return &data.ITill;
    if (key == "invisibleClothes") return &data.invisibleClothes;
    return nullptr;
}

// The object survives scene loads, since it is created in the menus and has to act in the match.
// Any mode other than idle or careless plays; Run has refused unknown names before.
void AddBot(eng::Application& app, const std::string& mode) {
    eng::GameObject* botObject = app.CreateObject("HumanSeatBot");
    botObject->DontDestroyOnLoad();
    auto* bot = botObject->AddComponent<HumanSeatBot>();
    bot->mode = mode == "idle"       ? HumanSeatBot::Mode::Idle
                : mode == "careless" ? HumanSeatBot::Mode::Careless
                                     : HumanSeatBot::Mode::Play;
}

// Kept across scene loads like the bot, because its Update has to notice each new match.
void AddDesktopControls(eng::Application& app) {
    eng::GameObject* g = app.CreateObject("DesktopControls");
    g->DontDestroyOnLoad();
    g->AddComponent<DesktopControls>();
}

// Every field gets a value, with "-" for an empty reason. An unfinished match is called that
// whatever `won` says.
std::string FormatMatchLine(int index, const MatchOptions& o, const MatchResult& r) {
    char playTime[32];
    std::snprintf(playTime, sizeof playTime, "%.2f", r.playTime);
    return eng::Format(
        "match {}: role={} character={} seed={} result={} reason={} play_time={}s machines={} "
        "eliminations={} points={} level={} level_progress={}",
        index, o.hider ? "hider" : "hunter", o.character, o.seed,
        !r.finished ? "unfinished" : (r.won ? "won" : "lost"), r.reason.empty() ? "-" : r.reason,
        playTime, r.machines, r.eliminations, r.points, r.level, r.levelPrg);
}

// Returns 2 when the save does not allow the character or the loadout, 1 when at least one match
// did not finish, else 0. A lost match is an ordinary result and does not change the code.
int RunMatches(eng::Application& app, const MatchOptions& o) {
    // A loadout needs its props in stock and the character must be unlocked, as the character
    // panel would refuse them (it hides a prop without stock; a locked character only asks
    // for a video).
    if (GameManager* gm = GameManager::Instance; gm && gm->playerData) {
        const std::vector<bool>& unlocked = gm->playerData->unlockCharacter;
        // The range is tested first, so that the list is not read outside its bounds.
        if (o.character < 0 || o.character >= static_cast<int>(unlocked.size()) ||
            !unlocked[static_cast<size_t>(o.character)]) {
            std::fprintf(stderr, "hideandseek: --character: character %d is locked\n", o.character);
            return 2;
        }
        for (const std::string& key : o.props) {
            int* stock = PropStock(*gm->playerData, key);
            if (!stock || *stock <= 0) {
                std::fprintf(stderr, "hideandseek: --props: no %s in stock\n", key.c_str());
                return 2;
            }
        }
    }
    // One loop, one scene hook and one bot serve all matches; added inside the loop below, they
    // would pile up from match to match.
    eng::HeadlessLoop loop(app);
    app.AddSceneLoadedHook(
        [](const std::string& name) { eng::Trace::Emit("scene_loaded").Str("name", name); });
    AddBot(app, o.bot);

    int won = 0, lost = 0, unfinished = 0;
    ProgressBar progress(stdout, o.matches, ProgressBar::Wanted(o.matches, stdout));
    for (int i = 1; i <= o.matches; ++i) {
        // The options are the same for each match, and so is the seed in its line. Level and stock
        // carry over through the player data, so a prop can run out on the way.
        MatchResult r = PlayOne(app, loop, o);
        if (!r.finished) {
            ++unfinished;
        } else if (r.won) {
            ++won;
        } else {
            ++lost;
        }
        progress.Line(FormatMatchLine(i, o, r), i, won);
    }
    progress.Finish();
    // Looked up after the last match, so the summary shows the level the whole run has led to;
    // without player data it prints 0.
    GameManager* gm = GameManager::Instance;
    std::printf(
        "summary: matches=%d won=%d lost=%d unfinished=%d role=%s character=%d seed=%llu "
        "level=%d level_progress=%d\n",
        o.matches, won, lost, unfinished, o.hider ? "hider" : "hunter", o.character,
        static_cast<unsigned long long>(o.seed), gm && gm->playerData ? gm->playerData->level : 0,
        gm && gm->playerData ? gm->playerData->levelPrg : 0);
    std::fflush(stdout);
    return unfinished > 0 ? 1 : 0;
}

}  // namespace app
