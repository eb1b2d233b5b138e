/*
 * Sells props against a local copy of the coins, while the stock counts are changed directly in
 * the save data. A buy button is mapped to a display name, and that name leads to both the price
 * and the counter. When the coins fall short the button stays remembered as the pending purchase,
 * which the tip's flat-price and video offers then complete. CancelBuy ends the pending purchase
 * after each success as well as on refusal.
 */
#include "game/menus/StorePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/Constants.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/framework/SoundName.h"
#include "game/menus/AwardPanel.h"
#include "game/menus/MenuCommon.h"

namespace {

// Pairs a price with a pointer to the save-data member that counts the prop, so one table serves
// both pricing and stock.
struct PropPrice {
    int PlayerData::*count;
    int price;
};
// In the prop order of Constants::propName.
const PropPrice kPrices[6] = {
    {&PlayerData::bloodBag, 200},
    {&PlayerData::speedShoes, 300},
    {&PlayerData::perspectivePowder, 500},
    {&PlayerData::flashCamera, 600},
    {&PlayerData::ITill, 300},
    {&PlayerData::invisibleClothes, 500},
};

int IndexOf(const std::string& displayName) {
    // The limit of 6 keeps the index inside kPrices, even if the name list were longer.
    for (size_t i = 0; i < Constants::propName.size() && i < 6; ++i) {
        if (Constants::propName[i] == displayName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

int StorePanel::PriceOf(const std::string& displayName) {
    const int i = IndexOf(displayName);
    // Returns 0 for an unknown name, which OpenBuyingTips takes as not for sale.
    return i < 0 ? 0 : kPrices[i].price;
}

int* StorePanel::Stock(const std::string& displayName) {
    const int i = IndexOf(displayName);
    PlayerData* pd = menus::Save();
    // Points into the live save data, so adding through it changes the stock itself; it still
    // needs SaveData to be kept.
    return i < 0 || !pd ? nullptr : &(pd->*kPrices[i].count);
}

void StorePanel::Start() {
    WindowManager::Start();
    storePanel = this;
    LOG_INFO("SetButton");
    for (size_t i = 0; i < propsBuy.size() && i < Constants::propName.size(); ++i) {
        // A button already in the dictionary keeps its name, so running this after OnEnable has
        // filled it changes nothing.
        if (propsBuy[i] && !buyPropDic.count(propsBuy[i])) {
            buyPropDic[propsBuy[i]] = Constants::propName[i];
        }
    }
}

void StorePanel::OnEnable() {
    // The dictionary is also filled here: the first opening comes before the first Start.
    for (size_t i = 0; i < propsBuy.size() && i < Constants::propName.size(); ++i) {
        if (propsBuy[i] && !buyPropDic.count(propsBuy[i])) {
            buyPropDic[propsBuy[i]] = Constants::propName[i];
        }
    }
    PlayerData* pd = menus::Save();
    // Has to come before RefreshMoney, which displays this copy and not the save's value.
    moneyData = pd ? pd->money : 0;
    RefreshMoney();
    RefreshStock();
    menus::Show(buyTipPanel, false);
    Invoke("showInsert", 1.0f, [] { menus::Interstitial(); });
}

void StorePanel::RefreshMoney() {
    SetText(textMoney, moneyData);
}

void StorePanel::RefreshStock() {
    for (size_t i = 0; i < propsNum.size() && i < Constants::propName.size(); ++i) {
        const int* stock = Stock(Constants::propName[i]);
        // Without save data the stock is shown as 0.
        SetText(propsNum[i], stock ? *stock : 0);
    }
}

void StorePanel::OpenBuyingTips(eng::ui::Button* button) {
    // Remembered before the price check, because the tip's offers find their prop through it.
    currentButton = button;
    auto it = buyPropDic.find(button);
    if (it == buyPropDic.end()) return;
    const std::string displayName = it->second;
    const int price = PriceOf(displayName);
    if (price <= 0) return;
    // With 400 coins a prop at 600 ends here: the tip opens and nothing is charged. Accepting the
    // flat price of 250 then leaves 150.
    if (moneyData < price) {
        menus::Show(buyTipPanel, true);
        SetText(buyPropName, displayName);
        if (GameManager::Instance) GameManager::Instance->ShowMissonTips(kNotEnough);
        menus::Click();
        return;
    }
    // The price is covered at this point, so the copy cannot drop below zero.
    moneyData -= price;
    PlayerData* pd = menus::Save();
    if (pd) pd->money = moneyData;
    if (int* stock = Stock(displayName)) *stock += 1;
    if (pd) pd->SaveData();
    RefreshMoney();
    // Clears the pending button and hides a tip that may still be open from an earlier refusal.
    CancelBuy();
    menus::Effect(SoundName::buySuccess);
    RefreshStock();
}

void StorePanel::BuyProp() {
    if (moneyData >= kFlatPrice) {
        auto it = buyPropDic.find(currentButton);
        if (it != buyPropDic.end()) {
            if (int* stock = Stock(it->second)) *stock += 1;
        }
        moneyData -= kFlatPrice;
        menus::Effect(SoundName::buySuccess);
        PlayerData* pd = menus::Save();
        if (pd) {
            pd->money = moneyData;
            pd->SaveData();
        }
        RefreshMoney();
        RefreshStock();
        CancelBuy();
    } else {
        // Below 250 coins the normal price decides: 220 coins still buy a prop at 200, while one
        // at 300 brings the tip up again.
        OpenBuyingTips(currentButton);
    }
    menus::Click();
}

void StorePanel::BuyProp_Video() {
    // Looked up before CancelBuy below, which forgets the button.
    auto it = buyPropDic.find(currentButton);
    if (it != buyPropDic.end()) {
        if (int* stock = Stock(it->second)) *stock += 1;
    }
    // A free prop is progress like any other: it is saved at once.
    if (PlayerData* pd = menus::Save()) pd->SaveData();
    RefreshStock();
    CancelBuy();
    menus::Effect(SoundName::buySuccess);
}

void StorePanel::CancelBuy() {
    // Purchases must finish using currentButton before they call this.
    currentButton = nullptr;
    menus::Show(buyTipPanel, false);
    menus::Click();
}

void StorePanel::CloseStorePanel() {
    SetWndState(false);
    menus::Click();
}

void StorePanel::Excitation() {
    // The video may outlast the panel, so the callback tests a Ref before touching any member.
    eng::Ref<StorePanel> self(this);
    menus::RewardedVideo([self] {
        if (!self) return;
        if (self->awardPanel) {
            self->awardPanel->SetWndState(true);
            self->awardPanel->GetMoney();
        }
        // Raised by hand, because of the panel's methods only OnEnable rereads the coins from the
        // save.
        self->moneyData += kVideoCoins;
        self->RefreshMoney();
    });
}
