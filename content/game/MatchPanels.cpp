#include "content/game/MatchPanels.h"

#include <optional>
#include <string>
#include <vector>

#include "content/disguise/DisguiseContent.h"
#include "content/framework/IconSprites.h"
#include "content/framework/PanelKit.h"
#include "content/framework/UiBuild.h"
#include "content/game/MatchSprites.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/AdaptiveLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/GameManager.h"
#include "game/match/GamePanel.h"
#include "game/match/GuidePanel.h"
#include "game/match/PlayerStatusPanel.h"
#include "game/match/SettlePanel.h"
#include "game/menus/AwardPanel.h"
#include "game/menus/SettingPanel.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;

const Color kInk{0.15f, 0.15f, 0.20f};
const Color kPaper{0.97f, 0.96f, 0.92f};
const Color kGold{1.0f, 0.85f, 0.30f};
const Color kGreen{0.30f, 0.85f, 0.45f};

// The HUD's margins from the window's edges and its rows from the top, canvas units. A canvas
// narrower than kNarrow (portrait, square and 4:3 windows) has no room for the task block
// beside the clock, so the block goes under the machine row and the status list under it; a
// canvas lower than kLow (very wide, short windows) lays the status list out in two columns.
constexpr float kMargin = 24.0f;
constexpr float kClockTop = 14.0f;
constexpr float kMachineRow = -142.0f;          // centre of the machine icons
constexpr float kTasksBelowMachines = -190.0f;  // top of the task block on a narrow canvas
constexpr float kTasksHeight = 150.0f;
constexpr float kEntryStep = 104.0f;  // one status entry (96) and its gap
constexpr float kEntryWidth = 330.0f;

using Placement = eng::ui::AdaptiveLayout::Placement;

eng::ui::AdaptiveLayout* Adapt(eng::GameObject* go, Placement usual,
                               std::optional<Placement> narrow = std::nullopt,
                               std::optional<Placement> low = std::nullopt) {
    auto* a = go->AddComponent<eng::ui::AdaptiveLayout>();
    a->usual = usual;
    a->narrow = narrow;
    a->low = low;
    a->Apply(0);
    return a;
}

Placement TopLeft(Vec2 pos, float scale = 1.0f) {
    return {{0.0f, 1.0f}, {0.0f, 1.0f}, pos, scale};
}

using Layout = ui::PanelKit;

// ---------------------------------------------------------------- the HUD

eng::GameObject* GuidePage(Layout& l, eng::GameObject* guide, const char* name, const char* title,
                           const std::vector<const char*>& lines) {
    eng::GameObject* page = ui::Fill(l.app, name, guide);
    l.Label("Title", page, {0.5f, 0.86f}, {900, 90}, title, 64, kInk);
    for (size_t i = 0; i < lines.size(); ++i) {
        l.Label("Line" + std::to_string(i), page, {0.5f, 0.66f - 0.14f * static_cast<float>(i)},
                {980, 70}, lines[i], 40, kInk);
    }
    return page;
}

void LayOutGamePanel(Layout& l, GamePanel* hud) {
    eng::GameObject* p = hud->gameObject();

    // The clock at the top: minutes, a colon, seconds.
    eng::GameObject* clock = l.Box("Clock", p, {0.5f, 0.955f}, {280, 84}, Color(0, 0, 0, 0.55f));
    ui::Pin(clock, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kClockTop});
    hud->timeMin = l.Label("timeMin", clock, {0.3f, 0.5f}, {110, 80}, "10", 60);
    l.Label("Colon", clock, {0.5f, 0.5f}, {30, 80}, ":", 60);
    hud->timeSce = l.Label("timeSce", clock, {0.7f, 0.5f}, {110, 80}, "00", 60);

    // Five machine slots under it; an icon lights up per decoded machine.
    for (int i = 0; i < 5; ++i) {
        const Vec2 at{0.5f, 1.0f};
        const Vec2 offset{-168.0f + 84.0f * static_cast<float>(i), kMachineRow};
        l.Picture("MachineSlot" + std::to_string(i), p, at, {68, 68}, sprites::MachineIcon(),
                  Color(0.2f, 0.2f, 0.25f, 0.6f), offset);
        eng::ui::Image* icon = l.Picture("repairMachie" + std::to_string(i), p, at, {68, 68},
                                         sprites::MachineIcon(), Color::White(), offset);
        icon->gameObject()->SetActive(false);
        hud->repairMachie.push_back(icon->gameObject());
    }

    // The task block, top left: two lines, each an icon (child 0) and a text (child 1).
    eng::GameObject* tasks =
        ui::Rect(l.app, "playerTaskUI", p, {0.17f, 0.86f}, {}, {600, kTasksHeight});
    Adapt(tasks, TopLeft({kMargin, -20.0f}), TopLeft({kMargin, kTasksBelowMachines}));
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* line =
            l.Box("Task" + std::to_string(i + 1), tasks, {0.5f, i == 0 ? 0.75f : 0.25f}, {600, 66},
                  Color(0, 0, 0, 0.45f));
        l.Picture("Icon", line, {0.06f, 0.5f}, {48, 48},
                  i == 0 ? sprites::MachineIcon() : sprites::RepairMarker());
        eng::ui::Text* text = l.Label("Text", line, {0.55f, 0.5f}, {520, 60}, "", 36);
        text->alignment = eng::ui::TextAnchor::MiddleLeft;
    }
    hud->playerTaskUI = tasks;

    // The settings button and the pause menu it opens (continue, give up, music, effects).
    eng::ui::Button* setting =
        l.Button("setting_btn", p, {0.965f, 0.93f}, {96, 96}, "", Color(0.2f, 0.22f, 0.28f, 0.8f));
    ui::Pin(setting->gameObject(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-kMargin, -kMargin});
    l.Picture("Cog", setting->gameObject(), {0.5f, 0.5f}, {70, 70}, sprites::Cog());
    setting->onClick.AddListener([hud] { hud->SettingClick(); });
    SettingPanel* settings = BuildSettingPanel(l.app, p, true);
    settings->gamePanel = hud;
    hud->settingPanel = settings->gameObject();

    // The guide: the hider's page, the hunter's page, then the close button.
    eng::GameObject* guide = l.Box("GuidePanel", p, {0.5f, 0.42f}, {1120, 560}, kPaper);
    // A narrow or low window shrinks the page and moves it right, clear of the status list.
    Adapt(guide, {{0.5f, 0.42f}, {0.5f, 0.5f}, {}, 1.0f},
          Placement{{0.5f, 0.42f}, {0.5f, 0.5f}, {60.0f, 0.0f}, 0.8f},
          Placement{{0.5f, 0.40f}, {0.5f, 0.5f}, {120.0f, 0.0f}, 0.8f});
    GuidePage(l, guide, "HiderPage", "躲藏者",
              {"破译三台密码机，学校大门就会打开", "躲开追捕者：被击倒后10秒内点击挣扎按钮",
               "救起倒地的队友，一起逃出学校大门"});
    GuidePage(l, guide, "HunterPage", "追捕者",
              {"找到躲藏者，用武器击倒他们", "不要让他们破译三台密码机", "击倒四位躲藏者就能获胜"});
    l.Button("cancel_btn", guide, {0.5f, 0.1f}, {360, 96}, "我知道了", kGold);
    guide->AddComponent<GuidePanel>()->gamePanel = hud;
    guide->SetActive(false);
    hud->guidePanel = guide;
}

// ---------------------------------------------------------------- the status panel

eng::Transform* StatusEntry(Layout& l, eng::GameObject* panel, const std::string& name, int index) {
    eng::GameObject* entry =
        l.Box(name, panel, {0.095f, 0.5f}, {kEntryWidth, 96}, Color(0, 0, 0, 0.45f));
    // Down the left side under the task block; in two columns on a low canvas.
    const float row = static_cast<float>(index);
    const float top = -20.0f - kTasksHeight - 16.0f;
    Adapt(entry, TopLeft({kMargin, top - kEntryStep * row}),
          TopLeft({kMargin, kTasksBelowMachines - kTasksHeight - 16.0f - kEntryStep * row}),
          TopLeft({kMargin + (kEntryWidth + 12.0f) * static_cast<float>(index % 2),
                   top - kEntryStep * static_cast<float>(index / 2)}));
    // The six children, in the order the panel reads them.
    l.Picture("Portrait", entry, {0.16f, 0.5f}, {80, 80}, nullptr);
    l.Picture("Attacked", entry, {0.27f, 0.78f}, {40, 40}, sprites::AttackedMarker())
        ->gameObject()
        ->SetActive(false);
    l.Picture("Downed", entry, {0.16f, 0.5f}, {74, 74}, sprites::DownedMarker())
        ->gameObject()
        ->SetActive(false);
    l.Picture("Repairing", entry, {0.9f, 0.72f}, {42, 42}, sprites::RepairMarker())
        ->gameObject()
        ->SetActive(false);
    eng::GameObject* health = ui::Rect(l.app, "HealthBar", entry, {0.62f, 0.28f}, {}, {190, 18});
    l.FillBar(health, Color(0.15f, 0.15f, 0.18f, 0.9f), kGreen);
    eng::ui::Text* label = l.Label("Name", entry, {0.6f, 0.68f}, {180, 44}, "", 32);
    label->alignment = eng::ui::TextAnchor::MiddleLeft;
    return &entry->transform();
}

void LayOutStatusPanel(Layout& l, PlayerStatusPanel* status) {
    eng::GameObject* p = status->gameObject();
    status->traAIPlayer1 = StatusEntry(l, p, "AIPlayerEntry1", 0);
    status->traAIPlayer2 = StatusEntry(l, p, "AIPlayerEntry2", 1);
    status->traAIPlayer3 = StatusEntry(l, p, "AIPlayerEntry3", 2);
    status->traAIPlayer = StatusEntry(l, p, "PlayerEntry", 3);
}

// ---------------------------------------------------------------- the settlement

void LayOutSettlePanel(Layout& l, GameManager& gm, SettlePanel* settle) {
    eng::GameObject* p = settle->gameObject();
    settle->imageFinal = {sprites::WinBanner(), sprites::LossBanner()};
    settle->resultFinal =
        l.Picture("resultFinal", p, {0.5f, 0.84f}, {720, 270}, settle->imageFinal[0]);

    eng::GameObject* won = ui::Rect(l.app, "youxishengli", p, {0.5f, 0.84f}, {}, {720, 120});
    l.Label("Text", won, {0.5f, 0.5f}, {720, 120}, "游戏胜利", 84, Color(0.55f, 0.25f, 0.0f));
    won->SetActive(false);
    settle->youxishengli = won;
    eng::GameObject* lost = ui::Rect(l.app, "youxishibai", p, {0.5f, 0.84f}, {}, {720, 120});
    l.Label("Text", lost, {0.5f, 0.5f}, {720, 120}, "游戏失败", 84, Color(0.95f, 0.95f, 0.95f));
    lost->SetActive(false);
    settle->youxishibai = lost;
    // Under the banner of a lost match: why it was lost.
    settle->textReason =
        l.Label("textReason", p, {0.5f, 0.7f}, {1100, 56}, "", 38, Color(1.0f, 0.85f, 0.75f));
    settle->textReason->gameObject()->SetActive(false);

    // The human's avatar and, for a hider, the team-mates beside it.
    eng::GameObject* card = l.Box("PlayerCard", p, {0.28f, 0.5f}, {460, 420}, Color(0, 0, 0, 0.4f));
    settle->playerHead = l.Picture("playerHead", card, {0.5f, 0.62f}, {220, 220}, nullptr);
    eng::GameObject* mates = ui::Rect(l.app, "aiPlayer", card, {0.5f, 0.16f}, {}, {420, 110});
    l.Label("Caption", mates, {0.12f, 0.5f}, {100, 60}, "队友", 34);
    const std::vector<std::shared_ptr<eng::ui::Sprite>> avatars = CharacterAvatars();
    const int team[3] = {2, 1, 3};  // the AI students beside a human hider
    for (int i = 0; i < 3; ++i) {
        l.Picture("Mate" + std::to_string(i), mates, {0.42f + 0.22f * static_cast<float>(i), 0.5f},
                  {86, 86}, avatars.size() > 3 ? avatars[static_cast<size_t>(team[i])] : nullptr);
    }
    settle->aiPlayer = mates;

    // One row per decoded machine or stopped player; the first child holds the text.
    for (int i = 0; i < 5; ++i) {
        eng::GameObject* row =
            l.Box("resultMachine" + std::to_string(i), p,
                  {0.7f, 0.66f - 0.075f * static_cast<float>(i)}, {560, 64}, Color(1, 1, 1, 0.12f));
        eng::ui::Text* text = l.Label("Text", row, {0.4f, 0.5f}, {400, 60}, "破译一台密码机", 36);
        text->alignment = eng::ui::TextAnchor::MiddleLeft;
        l.Label("Points", row, {0.88f, 0.5f}, {120, 60}, "+100", 36, kGold);
        row->SetActive(false);
        settle->resultMachine.push_back(row);
    }

    // The level: current, the bar with its points, the next.
    eng::GameObject* level = ui::Rect(l.app, "Level", p, {0.5f, 0.22f}, {}, {1100, 90});
    settle->textLevel = l.Label("textLevel", level, {0.06f, 0.5f}, {110, 90}, "1", 56, kGold);
    eng::GameObject* bar = ui::Rect(l.app, "levelBar", level, {0.5f, 0.5f}, {}, {820, 30});
    settle->levelPrg = l.FillBar(bar, Color(0.15f, 0.15f, 0.18f, 0.9f), Color(0.35f, 0.75f, 1.0f));
    settle->levelPrg->SetFillAmount(0.0f);
    settle->textLevelPrg =
        l.Label("textLevelPrg", level, {0.5f, 0.5f}, {300, 60}, "0", 34, Color::White(), {0, 46});
    settle->nextLevel = l.Label("nextLevel", level, {0.94f, 0.5f}, {110, 90}, "2", 56, kGold);

    eng::ui::Button* confirm =
        l.Button("settle_confirm_btn", p, {0.5f, 0.09f}, {380, 100}, "确定", kGold);
    confirm->onClick.AddListener([settle] { settle->OpenAwardPanel(); });
    settle->mainPanel = gm.mainPanel;
}

// ---------------------------------------------------------------- the reward box

AwardPanel* BuildAwardPanel(Layout& l, GameManager& gm, eng::GameObject* canvas) {
    eng::GameObject* p = ui::Fill(l.app, "AwardPanel", canvas);
    ui::AddImage(p, Color(0.05f, 0.05f, 0.08f, 1.0f));  // hides the settlement below it
    auto* award = p->AddComponent<AwardPanel>();
    l.Label("Title", p, {0.5f, 0.8f}, {900, 120}, "恭喜获得", 84, kGold);
    for (int i = 0; i < 3; ++i) {
        // A slot: the frame (child 0) holding the icon (its child 0), then the caption.
        eng::GameObject* slot =
            ui::Rect(l.app, "Gift" + std::to_string(i + 1), p,
                     {0.3f + 0.2f * static_cast<float>(i), 0.5f}, {}, {300, 360});
        eng::GameObject* frame = l.Box("Frame", slot, {0.5f, 0.6f}, {260, 260}, kPaper);
        l.Picture("Icon", frame, {0.5f, 0.5f}, {180, 180}, nullptr);
        l.Label("Caption", slot, {0.5f, 0.1f}, {300, 60}, "", 40);
        slot->SetActive(false);
        award->props.push_back(slot);
    }
    eng::ui::Button* close =
        l.Button("award_close_btn", p, {0.5f, 0.2f}, {380, 100}, "领取", kGold);
    close->onClick.AddListener([award] { award->CloseAwardPanel(); });
    award->imageMoney = sprites::Coin();
    for (int e = 0; e < 5; ++e) award->imageCharacterClip.push_back(sprites::Fragment(e));
    award->settlePanel = gm.settlePanel;
    award->gamePanel = gm.gamePanel;
    award->statusPanel = gm.playerStatusPanel;
    award->mainPanel = gm.mainPanel;
    p->SetActive(false);
    return award;
}

}  // namespace

void LayOutMatchPanels(eng::Application& app, GameManager& gm, eng::GameObject* canvas) {
    Layout l{app};
    if (gm.gamePanel) LayOutGamePanel(l, gm.gamePanel);
    if (gm.playerStatusPanel) LayOutStatusPanel(l, gm.playerStatusPanel);
    if (gm.gamePanel && gm.playerStatusPanel) {
        if (auto* settings =
                gm.gamePanel->gameObject()->GetComponentInChildren<SettingPanel>(true)) {
            settings->playerStatusPanel = gm.playerStatusPanel;
        }
    }
    AwardPanel* award = BuildAwardPanel(l, gm, canvas);
    if (gm.settlePanel) {
        LayOutSettlePanel(l, gm, gm.settlePanel);
        gm.settlePanel->awardPanel = award;
    }
}

}  // namespace content
