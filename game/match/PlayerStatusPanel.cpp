#include "game/match/PlayerStatusPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/character/CharacterManager.h"
#include "game/data/CharacterDataManager.h"
#include "game/framework/AssetManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/match/GameSys.h"

namespace {

// Entry children, by index.
constexpr int kPortrait = 0;
constexpr int kAttacked = 1;
constexpr int kDowned = 2;
constexpr int kRepairing = 3;
constexpr int kHealthBar = 4;
constexpr int kName = 5;

constexpr float kHitLoss = 0.34f;  // three hits empty the bar
constexpr float kFsmBlows = 6.0f;  // a state-machine student dies on its sixth blow

// Returns nullptr for a missing entry or a template with too few children, so an incomplete layout
// just shows less.
eng::GameObject* Child(eng::Transform* entry, int index) {
    if (!entry || entry->childCount() <= index) return nullptr;
    return entry->GetChild(index)->gameObject();
}

const CharacterData* Catalogue(int id) {
    if (!CharacterDataManager::instance) return nullptr;
    auto& dic = CharacterDataManager::instance->characterDic;
    auto it = dic.find(id);
    return it == dic.end() ? nullptr : &it->second;
}

void SetPortrait(eng::Transform* entry, const CharacterData& data) {
    eng::GameObject* go = Child(entry, kPortrait);
    auto* image = go ? go->GetComponent<eng::ui::Image>() : nullptr;
    if (!image) return;
    if (AssetManager::instance)
        image->sprite = AssetManager::instance->GetIconSprite2D(data.iconGameDir);
}

void SetName(eng::Transform* entry, const std::string& name) {
    eng::GameObject* go = Child(entry, kName);
    if (auto* text = go ? go->GetComponent<eng::ui::Text>() : nullptr) text->text = name;
}

// The AiPlayer of aiPlayers[index], or nullptr.
AiPlayer* AiAt(GameSys* gs, size_t index) {
    if (index >= gs->aiPlayers.size() || !gs->aiPlayers[index]) return nullptr;
    return gs->aiPlayers[index]->gameObject()->GetComponent<AiPlayer>();
}

// The state-machine student of aiPlayers[index], or nullptr.
AIPlayer* FsmAt(GameSys* gs, size_t index) {
    if (index >= gs->aiPlayers.size() || !gs->aiPlayers[index]) return nullptr;
    return gs->aiPlayers[index]->gameObject()->GetComponent<AIPlayer>();
}

}  // namespace

void PlayerStatusPanel::Start() {
    WindowManager::Start();
    {
        // Frames for the hit marks' clearing, made and dropped here so the block pool holds
        // them when blows land in play: one an entry, and a second for quick blows.
        eng::Sequence frames[kWarmHideFrames];
        for (eng::Sequence& frame : frames) frame = HideAttacked(nullptr);
    }
    playerStatusPanel = this;
    statusListener_ = EventListener::On<std::string>(
        PathData::Event_UpdatePlayerStatus,
        [this](const std::string& name) { UpdatePlayerStatus(name); });
    subscribed_ = true;
}

void PlayerStatusPanel::OnDestroy() {
    // Lives for the run; a torn-down application must not leave the bus calling a freed panel.
    if (subscribed_) {
        EventListener::Off<std::string>(PathData::Event_UpdatePlayerStatus, statusListener_);
        subscribed_ = false;
    }
}

void PlayerStatusPanel::OnEnable() {
    InitInfo();
}

void PlayerStatusPanel::InitInfo() {
    LOG_INFO("===InitInfo===");
    gameSys = GameSys::Instance;
    aIPlayer1 = aIPlayer2 = aIPlayer3 = aIPlayer4 = nullptr;
    chaPlayer = nullptr;
    aiPlayerDic.clear();
    chaPlayerDic.clear();
    fsmSeats_.clear();
    hitEnds_.reserve(8);  // one an entry, made here rather than at a blow in play
    GameSys* gs = gameSys.get();
    if (!gs) return;
    const bool hider = !GameManager::Instance || GameManager::Instance->isHidden;

    // The AI hiders always play the same characters, whatever the human chose.
    struct Seat {
        size_t index;
        int character;
        eng::Ref<AiPlayer>* slot;
        eng::Transform* entry;
    };
    std::vector<Seat> seats = {{0, 2, &aIPlayer1, traAIPlayer1},
                               {1, 1, &aIPlayer2, traAIPlayer2},
                               {2, 3, &aIPlayer3, traAIPlayer3}};
    if (!hider) {
        seats.push_back({3, 0, &aIPlayer4, traAIPlayer});
        if (gs->aiPlayers.size() > 3 && gs->aiPlayers[3]) {
            gs->aiPlayers[3]->gameObject()->SetActive(true);
        }
    }
    for (const Seat& seat : seats) {
        AiPlayer* ai = AiAt(gs, seat.index);
        *seat.slot = ai;
        const CharacterData* data = Catalogue(seat.character);
        if (!ai) {
            // A state-machine student plays the same character in the same seat.
            AIPlayer* fsmAi = FsmAt(gs, seat.index);
            if (!fsmAi) continue;
            fsmSeats_.push_back({fsmAi, seat.entry});
            if (data) {
                SetPortrait(seat.entry, *data);
                SetName(seat.entry, data->chineseName);
            }
            continue;
        }
        aiPlayerDic[ai] = seat.entry;
        if (data) {
            ai->data = *data;
            SetPortrait(seat.entry, *data);
            SetName(seat.entry, data->chineseName);
        }
    }
    if (hider) {
        chaPlayer = gs->player ? gs->player->GetComponent<CharacterManager>() : nullptr;
        if (chaPlayer) chaPlayerDic[chaPlayer.get()] = traAIPlayer;
        const int id = GameManager::Instance ? GameManager::Instance->currentHideIndex : 0;
        if (const CharacterData* data = Catalogue(id)) {
            playerData = *data;
            SetPortrait(traAIPlayer, playerData);
        }
        SetName(traAIPlayer, "我");
    }

    for (eng::Transform* entry : {traAIPlayer1, traAIPlayer2, traAIPlayer3, traAIPlayer}) {
        ShowChild(entry, kAttacked, false);
        ShowChild(entry, kDowned, false);
        ShowChild(entry, kRepairing, false);
        if (eng::ui::Image* fill = Fill(entry)) eng::ui::KillTweens(fill);
        TweenFill(entry, 1.0f, 0.01f, nullptr);
    }
}

void PlayerStatusPanel::UpdatePlayerStatus(const std::string& name) {
    LOG_INFO("UpdatePlayerStatus===监听");
    for (AiPlayer* ai : {aIPlayer1.get(), aIPlayer2.get(), aIPlayer3.get()}) {
        // Names are the only link between an event and its hider, so two hiders of one name would
        // both show the hit.
        if (ai && ai->gameObject()->name() == name) UpdateAi(ai, aiPlayerDic[ai]);
    }
    const bool hider = !GameManager::Instance || GameManager::Instance->isHidden;
    if (hider) {
        CharacterManager* cha = chaPlayer.get();
        if (cha && cha->gameObject()->name() == name) UpdateHuman(cha, chaPlayerDic[cha]);
    } else {
        AiPlayer* ai = aIPlayer4.get();
        if (ai && ai->gameObject()->name() == name) UpdateAi(ai, aiPlayerDic[ai]);
    }
}

void PlayerStatusPanel::UpdateAi(AiPlayer* ai, eng::Transform* entry) {
    eng::ui::Image* fill = Fill(entry);
    if (!entry || !fill) return;
    // Every status event shows as a hit, the one of a revive included (which then refills).
    ShowChild(entry, kAttacked, true);
    FinishRunningFill(fill);
    const bool revived = ai->hpValue == 3;
    HitEnd& end = HitEndOf(entry);
    end.who = ai;
    end.revived = revived;
    TweenFill(entry, fill->fillAmount() - kHitLoss, 0.5f, [this, entry] {
        // The fill's image lives while its tween completes, and so does the entry above it.
        eng::ui::Image* bar = Fill(entry);
        if (!bar) return;
        const HitEnd& e = HitEndOf(entry);
        if (bar->fillAmount() == 0.0f && e.who && e.who->isDying) ShowChild(entry, kDowned, true);
        if (e.revived) TweenFill(entry, bar->fillAmount() + 1.0f, 0.5f, nullptr);
    });
    StartSequence("HideAttacked", HideAttacked(entry));

    ShowChild(entry, kRepairing, ai->repair && !ai->beAttack);
    if (ai->isDying) ShowChild(entry, kDowned, true);
    if (revived) {
        eng::GameObject* downed = Child(entry, kDowned);
        LOG_INFO("{}", downed ? downed->name() : std::string());
        ShowChild(entry, kDowned, false);
    }
}

void PlayerStatusPanel::UpdateHuman(CharacterManager* cha, eng::Transform* entry) {
    eng::ui::Image* fill = Fill(entry);
    if (!entry || !fill) return;
    LOG_INFO("UpdatePlayerStatus===SetBeAttack");
    LOG_INFO("被攻击！");
    cha->beAttack = false;

    ShowChild(entry, kAttacked, true);
    FinishRunningFill(fill);
    const float before = fill->fillAmount();
    // A blow on an empty bar shows the human down once the fill has run.
    TweenFill(entry, before - kHitLoss, 0.1f,
              before <= 0.0f ? std::function<void()>([this, entry] {
                  LOG_INFO("SetDeath===2");
                  ShowChild(entry, kDowned, true);
              })
                             : nullptr);
    StartSequence("HideAttacked", HideAttacked(entry));

    ShowChild(entry, kRepairing, cha->repair && !cha->beAttack);
    if (cha->death) ShowChild(entry, kDowned, true);
}

void PlayerStatusPanel::FollowFsmStudent(const AIPlayer& student, eng::Transform* entry) {
    const bool dead = student.death || student.currentStateID == PlayerStateID::Death;
    ShowChild(entry, kDowned, dead);
    ShowChild(entry, kAttacked, !dead && student.currentStateID == PlayerStateID::BeAttacked);
    ShowChild(entry, kRepairing, !dead && student.repair);
    // Full with every blow still to take (lifeValue + 1 of them), empty once dead.
    if (eng::ui::Image* fill = Fill(entry)) {
        // lifeValue 5 gives 6 / 6, a full bar; lifeValue 0 still leaves one blow, 1 / 6. The bar
        // is set without a tween, since this runs every frame.
        const float left = dead ? 0.0f : static_cast<float>(student.lifeValue + 1);
        fill->SetFillAmount(std::clamp(left / kFsmBlows, 0.0f, 1.0f));
    }
}

void PlayerStatusPanel::Update() {
    for (const FsmSeat& seat : fsmSeats_) {
        if (const AIPlayer* student = seat.student.get()) FollowFsmStudent(*student, seat.entry);
    }
    for (AiPlayer* ai : {aIPlayer1.get(), aIPlayer2.get(), aIPlayer3.get(), aIPlayer4.get()}) {
        // Update only takes the marker away; showing it is left to the status events. The lookup
        // uses find so that it never adds an empty entry.
        if (ai && !ai->repair) {
            if (auto it = aiPlayerDic.find(ai); it != aiPlayerDic.end()) {
                ShowChild(it->second, kRepairing, false);
            }
        }
    }
    // Death clears the marker as well, even if repair is still set.
    if (CharacterManager* cha = chaPlayer.get(); cha && (!cha->repair || cha->death)) {
        if (auto it = chaPlayerDic.find(cha); it != chaPlayerDic.end()) {
            ShowChild(it->second, kRepairing, false);
        }
    }
}

void PlayerStatusPanel::Revive() {
    ShowChild(traAIPlayer, kDowned, false);
    if (eng::ui::Image* fill = Fill(traAIPlayer)) {
        FinishRunningFill(fill);
        TweenFill(traAIPlayer, fill->fillAmount() + 1.0f, 0.5f, nullptr);
    }
}

void PlayerStatusPanel::AddBlood() {
    ShowChild(traAIPlayer, kDowned, false);
    if (eng::ui::Image* fill = Fill(traAIPlayer)) {
        // With a hit still running from 0.66 to 0.32, the bar is set to 0.32 first and then rises
        // to 0.52.
        FinishRunningFill(fill);
        TweenFill(traAIPlayer, fill->fillAmount() + 0.2f, 0.5f, nullptr);
    }
}

PlayerStatusPanel::HitEnd& PlayerStatusPanel::HitEndOf(eng::Transform* entry) {
    for (HitEnd& e : hitEnds_) {
        if (e.entry == entry) return e;
    }
    hitEnds_.push_back({entry, nullptr, false});
    return hitEnds_.back();
}

eng::ui::Image* PlayerStatusPanel::Fill(eng::Transform* entry) {
    eng::GameObject* bar = Child(entry, kHealthBar);
    if (!bar || bar->transform().childCount() == 0) return nullptr;
    return bar->transform().GetChild(0)->gameObject()->GetComponent<eng::ui::Image>();
}

void PlayerStatusPanel::ShowChild(eng::Transform* entry, int index, bool show) {
    if (eng::GameObject* go = Child(entry, index)) go->SetActive(show);
}

void PlayerStatusPanel::FinishRunningFill(eng::ui::Image* fill) {
    // A change that arrives while the bar still moves starts from where the last one ends,
    // so two quick hits take two shares of the bar, not one.
    eng::ui::KillTweens(fill, true);
}

void PlayerStatusPanel::TweenFill(eng::Transform* entry, float to, float seconds,
                                  std::function<void()> done) {
    eng::ui::Image* fill = Fill(entry);
    // Without a bar `done` is never called, so nothing essential may depend on it.
    if (!fill) return;
    eng::ui::Tween tween = eng::ui::FillTo(fill, std::clamp(to, 0.0f, 1.0f), seconds);
    if (done) tween.OnComplete(std::move(done));
}

eng::Sequence PlayerStatusPanel::HideAttacked(eng::Transform* entry) {
    co_await eng::Wait(1.5f);
    ShowChild(entry, kAttacked, false);
}
