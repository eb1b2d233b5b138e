// The prop shop: the coins, the stock of the six props, a buy button per prop at its price,
// a tip when the coins do not suffice, and a rewarded video worth 2000 coins (given through the
// reward-box panel). The store works on its own copy of the coins, read at every opening and
// written back to the save data with every purchase.
//
// Prices: 医疗包 200, 加速跑鞋 300, 显性磷粉 500, 闪光相机 600, 智力药丸 300, 隐形披风 500. The tip
// offers a purchase at the flat price of 250 (BuyProp) and a free one after a rewarded video
// (BuyProp_Video).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/framework/WindowManager.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

class AwardPanel;

class StorePanel : public WindowManager {
  public:
    StorePanel* storePanel = nullptr;                    // itself, set when started
    eng::ui::Button* currentButton = nullptr;            // buy button of the pending purchase
    AwardPanel* awardPanel = nullptr;                    // the reward boxes
    eng::ui::Text* textMoney = nullptr;                  // the coins
    eng::GameObject* buyTipPanel = nullptr;              // shown when the coins do not suffice
    eng::ui::Text* buyPropName = nullptr;                // the prop named in the tip
    std::vector<eng::ui::Text*> propsNum;                // [6] stock, in the prop order
    std::vector<eng::ui::Button*> propsBuy;              // [6] buy buttons, same order
    std::map<eng::ui::Button*, std::string> buyPropDic;  // buy button to display name
    int moneyData = 0;                                   // the store's copy of the coins

    static constexpr int kFlatPrice = 250;
    static constexpr int kVideoCoins = 2000;
    static constexpr const char* kNotEnough = "金币不足!!!";
    // The price of a prop by display name; 0 for a name that is not one of the six.
    static int PriceOf(const std::string& displayName);

    void Start() override;
    void OnEnable() override;

    // A buy button pressed: buys at the prop's price, or opens the tip when the coins fall short.
    void OpenBuyingTips(eng::ui::Button* button);
    // The pending prop at the flat price; with less than 250 coins, as a buy button press.
    void BuyProp();
    // The pending prop for free (the tip's control shows a rewarded video first), saved.
    void BuyProp_Video();
    void CancelBuy();
    void CloseStorePanel();
    // A rewarded video, then 2000 coins through the reward box.
    void Excitation();

  private:
    void RefreshStock();
    void RefreshMoney();
    // The save-data count of the prop with this display name; nullptr for another name.
    static int* Stock(const std::string& displayName);
};
