#include "content/framework/GameManagerTemplate.h"

#include "content/framework/IconSprites.h"
#include "content/framework/UiBuild.h"
#include "content/game/MatchPanels.h"
#include "content/menus/MenuPanels.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/adverts/ToastBox.h"
#include "game/data/PlayerData.h"
#include "game/framework/AudioSvc.h"
#include "game/framework/GameManager.h"
#include "game/framework/JsonManager.h"
#include "game/framework/ResSvc.h"
#include "game/framework/TimerSvc.h"
#include "game/match/GamePanel.h"
#include "game/match/LoadingPanel.h"
#include "game/match/PlayerStatusPanel.h"
#include "game/match/SettlePanel.h"
#include "game/menus/AwardPanel.h"
#include "game/menus/MainPanel.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec2;

// A closed panel filling the canvas, with a plain backdrop.
template <class Panel>
Panel* AddPanel(eng::Application& app, const char* name, eng::GameObject* canvas, Color backdrop,
                bool open) {
    eng::GameObject* g = ui::Fill(app, name, canvas);
    // A see-through backdrop lets presses reach what lies below (the look area in a match).
    ui::AddImage(g, backdrop)->raycastTarget = backdrop.a > 0.0f;
    Panel* panel = g->AddComponent<Panel>();
    g->SetActive(open);
    return panel;
}

eng::GameObject* Build(eng::Application& app, eng::Transform* parent) {
    eng::GameObject* root = app.CreateObject("GameManager", parent);
    // The services first: panels take them when they start.
    root->AddComponent<ResSvc>();
    root->AddComponent<TimerSvc>();
    root->AddComponent<AudioSvc>();
    root->AddComponent<JsonManager>();
    root->AddComponent<PlayerData>();
    GameManager* gm = root->AddComponent<GameManager>();

    eng::GameObject* canvas = app.CreateObject("Canvas", &root->transform());
    canvas->AddComponent<eng::ui::Canvas>();
    eng::ui::RectTransform::Of(canvas);

    // The hub and the menu panels first, so that the match panels draw above them.
    gm->touxiangList = CharacterAvatars();
    BuildMenuPanels(app, *gm, canvas);
    gm->gamePanel = AddPanel<GamePanel>(app, "GamePanel", canvas, Color(0, 0, 0, 0), false);
    gm->playerStatusPanel =
        AddPanel<PlayerStatusPanel>(app, "PlayerStatusPanel", canvas, Color(0, 0, 0, 0), false);
    gm->settlePanel =
        AddPanel<SettlePanel>(app, "SettlePanel", canvas, Color(0, 0, 0, 0.75f), false);
    // The match panels' insides and the reward box (above the settlement, below the loading
    // panel and the tip box).
    LayOutMatchPanels(app, *gm, canvas);
    LinkMenuRewards(*gm->mainPanel, canvas->GetComponentInChildren<AwardPanel>(true));

    // The loading panel: a percentage over a bar that fills from the left.
    LoadingPanel* loading =
        AddPanel<LoadingPanel>(app, "LoadingPanel", canvas, Color(0.08f, 0.08f, 0.12f), false);
    eng::GameObject* bar =
        ui::Rect(app, "progressBack", loading->gameObject(), {0.5f, 0.2f}, {}, {1200, 40});
    ui::AddImage(bar, Color(0.25f, 0.25f, 0.3f));
    eng::GameObject* fill = ui::Fill(app, "imageProgress", bar);
    loading->imageProgress = ui::AddImage(fill, Color(0.3f, 0.8f, 0.4f));
    loading->imageProgress->type = eng::ui::Image::Type::Filled;
    loading->imageProgress->fillMethod = eng::ui::Image::FillMethod::Horizontal;
    loading->imageProgress->SetFillAmount(0.0f);
    loading->textPrg = ui::AddText(
        ui::Rect(app, "textPrg", loading->gameObject(), {0.5f, 0.2f}, {0, 70}, {400, 80}), "0%",
        48);
    gm->loadingPanel = loading;

    // The tip box, near the top of the screen, hidden until a tip comes.
    eng::GameObject* tips = ui::Rect(app, "TipsBox", canvas, {0.5f, 0.75f}, {}, {1100, 110});
    ui::AddImage(tips, Color(0, 0, 0, 0.6f));
    gm->tipsText = ui::AddText(ui::Fill(app, "tipsText", tips), "", 44, Color(1.0f, 0.92f, 0.4f));
    gm->tipsText->text.reserve(256);  // room for the longest tip, so showing one allocates nothing
    tips->SetActive(false);

    // The advert bridge's notices where no phone platform shows them: low on the screen.
    auto* toast = canvas->AddComponent<ToastBox>();
    toast->box = ui::Rect(app, "ToastBox", canvas, {0.5f, 0.18f}, {}, {900, 90});
    ui::AddImage(toast->box, Color(0.1f, 0.1f, 0.1f, 0.8f));
    toast->text = ui::AddText(ui::Fill(app, "toastText", toast->box), "", 38);
    toast->box->SetActive(false);

    return root;
}

}  // namespace

void RegisterGameManagerTemplate(eng::Application& app) {
    app.RegisterTemplate("GameManager",
                         [&app](eng::Transform* parent) { return Build(app, parent); });
}

}  // namespace content
