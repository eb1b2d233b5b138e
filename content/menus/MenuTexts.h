// Every Chinese text the menu screens show, in one place (the texts the panels' own logic
// writes, such as "金币不足!!!" and "今日已达上限", stay with those panels).
#pragma once

namespace content::menutext {

// These constants are both the text drawn and the key for its English: TextTable compares whole
// strings byte for byte. An edit here needs the same edit on the Chinese side of the table, or the
// text stays Chinese in English mode.
inline constexpr const char* kGameTitle = "校园躲猫猫";
// Contains the game title but needs its own table entry, because a title inside a longer text
// isn't translated separately.
inline constexpr const char* kWelcome = "欢迎来到校园躲猫猫！";
inline constexpr const char* kWelcomeLine = "四名学生躲藏，一名追捕者搜寻，放学铃响前见分晓";
inline constexpr const char* kLoading = "正在进入校园…";

// The characters by id, as the catalogue names them (the buttons' labels).
inline constexpr const char* kCharacterNames[7] = {"迪西",   "小丽",   "崔西",  "斯蒂文",
                                                   "疯狂兔", "欺诈者", "吸血鬼"};

// The hub.
inline constexpr const char* kStart = "开始游戏";
inline constexpr const char* kQuickHide = "躲藏";
inline constexpr const char* kQuickHunt = "追捕";
inline constexpr const char* kCharacterStore = "角色";
inline constexpr const char* kPropStore = "商店";
inline constexpr const char* kSignIn = "签到";
inline constexpr const char* kChests = "宝箱";
inline constexpr const char* kSettings = "设置";
inline constexpr const char* kPrivacy = "隐私政策";
inline constexpr const char* kMoreGames = "更多游戏";
inline constexpr const char* kGameCentre = "游戏中心";
inline constexpr const char* kGameCentreLine = "进入游戏中心，领取每日奖励";
inline constexpr const char* kGameCentreGo = "前往";
inline constexpr const char* kAdvert = "推荐";

// The side choice.
inline constexpr const char* kChooseSide = "选择阵营";
inline constexpr const char* kHiderSide = "躲藏者";
inline constexpr const char* kHiderLine = "破译密码机，从校门逃脱";
inline constexpr const char* kHunterSide = "追捕者";
inline constexpr const char* kHunterLine = "击倒全部学生，阻止逃脱";
inline constexpr const char* kConfirm = "确定";
inline constexpr const char* kBack = "返回";

// The character panel.
inline constexpr const char* kChooseCharacter = "选择角色";
// Same string as kUnlockVideo, so both share one table entry and can't have different English.
inline constexpr const char* kLocked = "看视频解锁";
inline constexpr const char* kProps = "携带道具";
inline constexpr const char* kLoadout = "已选道具（点击取下）";
inline constexpr const char* kNoProps = "商店里可以买到道具";

// The character store.
inline constexpr const char* kCharacterGallery = "角色商店";
inline constexpr const char* kFragments = "碎片";
inline constexpr const char* kUnlockFragments = "碎片解锁";
inline constexpr const char* kUnlockVideo = "看视频解锁";
inline constexpr const char* kUse = "使用";
inline constexpr const char* kHiders = "学生";
// Equal to kHunterSide, so this label also reads "Hunter" in English, in the singular.
inline constexpr const char* kHunters = "追捕者";

// The prop store.
inline constexpr const char* kPropShop = "道具商店";
inline constexpr const char* kCoins = "金币";
inline constexpr const char* kStock = "库存";
inline constexpr const char* kBuy = "购买";
// The exact entry is found before any pattern is tried. If the amount changed only here, "{}金币"
// would match instead and leave "看视频领" untranslated before "coins".
inline constexpr const char* kCoinVideo = "看视频领2000金币";
inline constexpr const char* kTipTitle = "金币不足";
inline constexpr const char* kTipLine = "金币不够买下";
inline constexpr const char* kTipBuyFlat = "250金币购买";
inline constexpr const char* kTipVideo = "看视频免费领取";
inline constexpr const char* kCancel = "取消";

// The sign-in calendar.
inline constexpr const char* kSignTitle = "七日签到";
// A printf pattern that takes the day as an int. Filled with 3 it gives "第3天", which the table's
// "第{}天" matches and turns into "Day 3".
inline constexpr const char* kDay = "第%d天";
// The sign is "×", not "*", so the table's "{}*{}" pattern can't catch another amount: "金币×300"
// would need its own entry.
inline constexpr const char* kCoinGift = "金币×200";
inline constexpr const char* kCharacterGift = "新角色";
inline constexpr const char* kTaken = "已领取";
inline constexpr const char* kSignVideo = "看视频签到";

// The free chests.
inline constexpr const char* kChestTitle = "免费宝箱";
// The 3 is plain text, so it must be kept in step by hand with the limit that the chests apply.
inline constexpr const char* kChestHint = "每天可免费开启3个宝箱";
inline constexpr const char* kOrdinaryChest = "普通宝箱";
inline constexpr const char* kOpenFree = "免费开启";
inline constexpr const char* kSuperChest = "超级宝箱";
inline constexpr const char* kOpenVideo = "看视频开启";

}  // namespace content::menutext
