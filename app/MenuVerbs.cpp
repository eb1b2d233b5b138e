/*
 * Carries out the command line's menu verbs by pressing buttons through MenuHand and comparing the
 * save data before and after. CheckMenuVerbs has to pass first, because Run ignores the results of
 * its own parsing. ApplyLeadingToday sets the date for verbs at the head of the list, and
 * RunMenuVerbs then runs the whole list, printing each outcome beside SaveLine's picture of the
 * save. The save and the hub are both reached through the GameManager instance, which may be
 * absent.
 */
#include "app/MenuVerbs.h"

#include <cstdio>

#include "app/MatchRunner.h"
#include "app/MenuPilot.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/menus/AwardPanel.h"
#include "game/menus/Calendar.h"
#include "game/menus/MainPanel.h"
#include "game/menus/StorePanel.h"
#include "game/menus/TreasurePanel.h"

namespace app {

namespace {

// These keys serve both as the props that --buy accepts and as the order of the stock list in
// SaveLine.
const auto& kKeys = Data::kPropKeys;
// The character store's button of each id.
const char* const kStoreButtons[7] = {"player1", "player2", "player3", "player4",
                                      "enemy1",  "enemy2",  "enemy3"};

// Accepts plain digits, so signs and spaces are refused. The nine-digit limit keeps std::stoi from
// overflowing: 999999999 still fits an int. On bad text `out` keeps its old value, but a number
// outside lo..hi is stored before false is returned.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    out = std::stoi(s);
    return out >= lo && out <= hi;
}

// A null component counts as not shown, so callers can pass a search result straight in.
bool Shown(const eng::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

PlayerData* Save() {
    return GameManager::Instance ? GameManager::Instance->playerData : nullptr;
}

MainPanel* Hub() {
    return GameManager::Instance ? GameManager::Instance->mainPanel : nullptr;
}

// Closes the reward box the last press opened, after a look at it.
void CloseBox(MenuHand& hand, eng::Application& app) {
    AwardPanel* award = app.FindObjectOfType<AwardPanel>(true);
    // Without an open box there is nothing to close, and pressing anyway would spend the whole
    // patience waiting for the button.
    if (!Shown(award)) return;
    hand.Wait(0.8);
    hand.Press("award_close_btn");
}

// Handles one verb and returns the text for its line. Values are read before the presses, so that
// the outcome comes from what changed in the save. The pointer from Save is tested once here and
// used throughout. A name that matches none of the branches is treated as a character unlock.
std::string Run(eng::Application& app, MenuHand& hand, const MenuVerb& v) {
    PlayerData* pd = Save();
    if (!pd) return "no save data";
    if (v.name == "today") {
        int day = 0;
        Calendar::Parse(v.arg, day);
        Calendar::SetToday(day);
        return "the game's date is " + Calendar::Format(day);
    }
    if (v.name == "sign-in" || v.name == "sign-in-video") {
        // Both values must be taken before any press. If the day goes from 3 to 4 and the coins
        // from 100 to 300, the line says "took day 3 (+200 coins)".
        const int day = pd->day, coins = pd->money;
        hand.Press("sign_btn");
        std::string what;
        if (v.name == "sign-in") {
            const std::string cell = "sign_day_" + std::to_string(day);
            // The cells pressed here stop at day 7; a higher counter means no cell is left, so
            // pressing is skipped.
            if (day > 7) {
                what = "the calendar is complete";
            } else {
                hand.Press(cell);
            }
        } else if (hand.Pressable("double_btn")) {
            hand.Press("double_btn");
        } else {
            what = "no video button today";
        }
        // An empty text means a press was tried. Whether it took effect is judged by the day
        // counter, not by the press itself.
        if (what.empty()) {
            what = pd->day > day ? eng::Format("took day {} (+{} coins)", day, pd->money - coins)
                                 : "nothing to take today";
        }
        // The video button has to be looked up before the calendar is closed, while it can still
        // be active.
        what += hand.Pressable("double_btn") ? ", video button shown" : ", video button hidden";
        hand.Press("sign_close_btn");
        return what;
    }
    if (v.name == "open-chests" || v.name == "super-box") {
        hand.Press("treasure_btn");
        TreasurePanel* chests = Hub() ? Hub()->treasurePanel : nullptr;
        std::string what;
        if (v.name == "open-chests") {
            int wanted = 0, opened = 0;
            ParseInt(v.arg, 0, 1000000, wanted);
            // Ends early when the ordinary box can no longer be pressed, so a large count does no
            // harm. If that happens after three boxes out of five, the line reads "opened 3 of 5
            // boxes".
            for (int i = 0; i < wanted; ++i) {
                const int before = chests ? chests->number : 0;
                if (!hand.Pressable("ordinary_box_btn")) break;
                hand.Press("ordinary_box_btn");
                // A press counts as an opened box only if the panel's number went down.
                if (chests && chests->number < before) ++opened;
                // The reward box is closed before the next round looks at the ordinary box again.
                CloseBox(hand, app);
            }
            what = eng::Format("opened {} of {} boxes, {} left today", opened, wanted,
                               chests ? chests->number : 0);
        } else {
            hand.Press("super_box_btn");
            CloseBox(hand, app);
            what = "opened a super box";
        }
        hand.Press("treasure_close_btn");
        return what;
    }
    if (v.name == "buy" || v.name == "coin-video") {
        hand.Press("store_btn");
        StorePanel* store = Hub() ? Hub()->storePanel : nullptr;
        std::string what;
        if (v.name == "buy") {
            for (const std::string& key : SplitList(v.arg)) {
                // Read again for each prop, so the price reported is that of this prop and not the
                // running total.
                const int coins = pd->money;
                hand.Press("buy_" + key);
                if (!what.empty()) what += ", ";
                // The tip panel being open is the sign of a refusal. It is cancelled here so that
                // the next prop's button is pressed with the tip out of the way.
                if (store && Shown(store) && store->buyTipPanel &&
                    store->buyTipPanel->activeInHierarchy()) {
                    what += key + ": not enough coins";
                    hand.Press("tip_cancel_btn");
                } else {
                    what += eng::Format("{}: bought for {}", key, coins - pd->money);
                }
            }
        } else {
            const int coins = pd->money;
            hand.Press("excitation_btn");
            CloseBox(hand, app);
            what = eng::Format("+{} coins", pd->money - coins);
        }
        hand.Press("store_close_btn");
        return what;
    }
    // The character store's unlocks.
    int id = 0;
    ParseInt(v.arg, 0, 6, id);
    // A save whose list is too short to hold this id counts as locked, and the size test keeps the
    // read in range.
    const bool was = pd->unlockCharacter.size() > static_cast<size_t>(id) &&
                     pd->unlockCharacter[static_cast<size_t>(id)];
    hand.Press("character_store_btn");
    hand.Press(kStoreButtons[id]);
    // The two verbs share the whole path and differ only in the button they press and the reason
    // they give.
    const std::string button = v.name == "unlock-fragments" ? "unlock_btn" : "unlock_btn_video";
    std::string what;
    // The state from before the presses decides first, so a character that is already unlocked
    // gets no unlock press.
    if (was) {
        what = eng::Format("character {} was unlocked already", id);
    } else if (!hand.Pressable(button)) {
        // The reason is inferred from the verb and the button being unavailable; the fragment
        // count itself is not read.
        what = eng::Format(
            "character {} cannot be unlocked that way ({})", id,
            v.name == "unlock-fragments" ? "fewer than 3 fragments" : "enough fragments to unlock");
    } else {
        hand.Press(button);
        // Read from the save after the press, so a press that fired without unlocking is reported
        // as "still locked".
        const bool now = pd->unlockCharacter[static_cast<size_t>(id)];
        what = eng::Format("character {} {}", id, now ? "unlocked" : "still locked");
    }
    hand.Press("chatacter_store_close_btn");
    return what;
}

}  // namespace

// Empty text gives an empty list, but empty parts between commas are kept: "a,,b" gives three
// items, the middle one empty.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        // At the last item `comma` is npos, and the very large length that results makes substr
        // stop at the end of the text.
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Stops at the first bad argument. Verbs that take no value, and names it does not know, pass
// without a test.
std::string CheckMenuVerbs(const std::vector<MenuVerb>& verbs) {
    for (const MenuVerb& v : verbs) {
        int n = 0;
        if (v.name == "today") {
            if (!Calendar::Parse(v.arg, n)) return "--today must be a date YYYY-MM-DD";
        } else if (v.name == "open-chests") {
            if (!ParseInt(v.arg, 0, 1000000, n)) return "--open-chests takes a count of 0 or more";
        } else if (v.name == "unlock-fragments" || v.name == "unlock-video") {
            if (!ParseInt(v.arg, 0, 6, n)) return "--" + v.name + " takes a character id 0 to 6";
        } else if (v.name == "buy") {
            if (v.arg.empty()) return "--buy needs at least one prop";
            for (const std::string& key : SplitList(v.arg)) {
                bool known = false;
                for (const char* k : kKeys) known = known || key == k;
                if (!known) return "--buy: unknown prop \"" + key + "\"";
            }
        }
    }
    return "";
}

// Stops at the first verb of another kind. For today A, sign-in, today B, only A is set here, and
// B is set when Run reaches it. With several dates in front, the last one holds.
void ApplyLeadingToday(const std::vector<MenuVerb>& verbs) {
    for (const MenuVerb& v : verbs) {
        if (v.name != "today") return;
        int day = 0;
        if (Calendar::Parse(v.arg, day)) Calendar::SetToday(day);
    }
}

void RunMenuVerbs(eng::Application& app, eng::HeadlessLoop& loop,
                  const std::vector<MenuVerb>& verbs) {
    MenuHand hand(app, loop);
    for (const MenuVerb& v : verbs) {
        // Run has to finish before SaveLine is called below, so that the line shows the save after
        // the verb.
        const std::string what = Run(app, hand, v);
        const std::string label = v.arg.empty() ? v.name : v.name + " " + v.arg;
        std::printf("%s: %s | %s\n", label.c_str(), what.c_str(), SaveLine(app).c_str());
        // Flushed for each verb, so that a reader on a pipe sees the line before the next verb
        // starts.
        std::fflush(stdout);
    }
}

std::string SaveLine(eng::Application& app) {
    PlayerData* pd = Save();
    if (!pd) return "no save data";
    std::string unlocked, fragments, props;
    for (size_t i = 0; i < pd->unlockCharacter.size(); ++i) {
        // Lists the ids of the unlocked characters only: true, false, true becomes "0,2". The
        // fragments below list each position, zeros included.
        if (!pd->unlockCharacter[i]) continue;
        unlocked += (unlocked.empty() ? "" : ",") + std::to_string(i);
    }
    for (size_t i = 0; i < pd->characterChip.size(); ++i) {
        fragments += (i ? "," : "") + std::to_string(pd->characterChip[i]);
    }
    for (int i = 0; i < 6; ++i) {
        // PropStock returns null for a key it does not know and the result is dereferenced at
        // once, so each key in kKeys must be known to it.
        props += eng::Format("{}{}:{}", i ? "," : "", kKeys[i], *PropStock(*pd, kKeys[i]));
    }
    eng::Preferences& prefs = app.prefs();
    // A "-" marks a preference that is not stored, which keeps a missing free-box count apart from
    // a stored 0.
    return eng::Format(
        "coins={} sign_day={} sign_date={} chest_day={} chest_date={} free_boxes={} "
        "unlocked={} fragments={} props={}",
        pd->money, pd->day, prefs.GetString("SignData", "-"), pd->day2,
        prefs.GetString("FreeDate", "-"),
        prefs.HasKey("Freenumber") ? std::to_string(prefs.GetInt("Freenumber")) : "-", unlocked,
        fragments, props);
}

}  // namespace app
