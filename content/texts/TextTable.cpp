#include "content/texts/TextTable.h"

#include <string_view>
#include <unordered_map>

namespace {

// Grouped by where the player meets them. Names first: other texts carry them as parts.
const std::vector<TextPair> kTexts = {
    // The game's name (title screen, loading screen)
    {"校园躲猫猫", "Hide & Seek"},

    // Characters: names and stories
    {"迪西", "Dixie"},
    {"小丽", "Lily"},
    {"崔西", "Tracy"},
    {"斯蒂文", "Steven"},
    {"疯狂兔", "Mad Bunny"},
    {"欺诈者", "Trickster"},
    {"吸血鬼", "Vampire"},
    {"我", "You"},
    {"迪西在学校里最让老师头疼的那一个，但她惊人的想象力和行动力总是会让事情带来意想不到的变化",
     "Dixie gives the teachers more headaches than anyone in school, but her wild imagination "
     "and drive always turn things in unexpected directions"},
    {"小丽是学校里的学生会长，她把工作上的事情打理的井井有条。作为学校的女神，有着许多追求者",
     "Lily is the student council president and keeps everything in perfect order. The school's "
     "idol, she has many admirers"},
    {"崔西有一个宇航员的父亲，她的梦想就是成为一个宇航员。她从不摘下头上那顶颇为夸张的帽子，"
     "她将那顶帽子作为她梦想的见证",
     "Tracy's father is an astronaut, and her dream is to become one too. She never takes off "
     "her rather outrageous hat: it is the proof of her dream"},
    {"斯蒂文出生在一个富裕人家，从小接受各种总裁教育，尽管年轻还小，还已经有不输大人的胆量和决"
     "断",
     "Steven was born into a wealthy family and raised to run a company. Young as he is, he "
     "already has the nerve and decisiveness of a grown-up"},
    {"疯狂兔本来是游乐园的一个皮套演员，随着经济不景气，游乐场被迫关门。之后几年时间里，"
     "有人看到一个发出怪异嚎叫的皮套兔人在游乐园里徘徊",
     "Mad Bunny was a costumed performer at an amusement park until hard times closed it "
     "down. For years afterwards, people saw a rabbit-suited figure roaming the park, howling "
     "strangely"},
    {"欺诈者没有五官，他们喜欢伪装成人类来迷惑迷路的旅人，而被带走的人就再也没有回来过",
     "Tricksters have no faces. They like to pose as humans to lure lost travellers, and those "
     "they take never come back"},
    {"吸血鬼从转化的那时候开始，样貌就会一直不变。尽管看起来年轻，但他已经有数百年的岁数",
     "A vampire's looks never change from the moment he is turned. He may look young, but he is "
     "hundreds of years old"},

    // Props: the names in stores, loadouts and on the match buttons, and gifts of them
    {"医疗包", "Medkit"},
    {"加速跑鞋", "Speed Shoes"},
    {"显性磷粉", "Reveal Dust"},
    {"闪光相机", "Camera"},
    {"智力药丸", "Brain Pill"},
    {"隐形披风", "Cloak"},
    {"血包", "Medkit"},
    {"加速鞋", "Speed Shoes"},
    {"碎片", "Fragments"},
    {"金币", "Coins"},
    {"{}*{}", "{} x{}"},

    // The intro and the guide
    {"放学后，别被抓到！", "After school: don't get caught!"},
    {"躲藏者", "Hider"},
    {"追捕者", "Hunter"},
    {"破译三台密码机，学校大门就会打开", "Decode three cipher machines to open the school gate"},
    {"躲开追捕者：被击倒后10秒内点击挣扎按钮",
     "Dodge the hunter: if knocked down, press Struggle within 10 seconds"},
    {"救起倒地的队友，一起逃出学校大门", "Revive downed team-mates and escape through the gate"},
    {"找到躲藏者，用武器击倒他们", "Find the hiders and knock them down with your weapon"},
    {"不要让他们破译三台密码机", "Don't let them decode three cipher machines"},
    {"击倒四位躲藏者就能获胜", "Knock down all four hiders to win"},
    {"我知道了", "Got it"},

    // The match HUD: tasks, buttons, bars
    {"破译密码机（<color=#0EFF00>{}</color> / 3）",
     "Decode machines (<color=#0EFF00>{}</color> / 3)"},
    {"逃出学校大门", "Escape through the school gate"},
    {"阻止玩家破译（<color=#0EFF00>{}</color> /4）",
     "Stop the hiders (<color=#0EFF00>{}</color> / 4)"},
    {"跳跃", "Jump"},
    {"冲刺", "Sprint"},
    {"破译", "Decode"},
    {"治疗", "Heal"},
    {"挣扎", "Struggle"},
    {"求救", "Help!"},
    {"攻击", "Attack"},
    {"变身", "Disguise"},
    {"变物", "Become"},
    {"复制", "Copy"},
    {"还原", "Revert"},
    {"破译中……", "Decoding…"},
    {"治疗中……", "Healing…"},
    {"倒地了！", "You're down!"},

    // Tips during the match
    {"做好准备", "Get ready"},
    {"你成功破译一台密码机+100", "You decoded a cipher machine +100"},
    {"已成功破译三台密码机+100,学校大门已打开",
     "Three cipher machines decoded +100, the school gate is open"},
    {"玩家已将密码机全部破译", "The hiders have decoded every machine"},
    {"玩家破译一台密码机，快去阻止", "A hider decoded a machine, go and stop them"},
    {"已成功阻止所有玩家破译+100,游戏胜利", "You stopped every hider +100, you win"},
    {"你已成功阻止一位玩家破译+100", "You stopped a hider +100"},
    {"点击挣扎按钮挣脱逃生", "Press Struggle to break free"},
    {"有玩家倒地，请其他玩家速去救援！", "A hider is down, hurry to the rescue!"},
    {"{}正在维修机器！！！", "{} is decoding a machine!!!"},
    {"{}已倒地!", "{} is down!"},
    {"{}已复活!!!", "{} is back on their feet!!!"},

    // The settlement and the reward box
    {"游戏胜利", "Victory"},
    {"游戏失败", "Defeat"},
    {"队友", "Team"},
    {"破译一台密码机", "Decoded a machine"},
    {"成功阻止一位玩家", "Stopped a hider"},
    {"时间到了，你没能逃出学校", "Time is up: you did not get out of the school"},
    {"时间到了，还有躲藏者没被抓到", "Time is up: some hiders were never caught"},
    {"你被击倒后没能及时挣脱", "You were knocked down and did not break free in time"},
    {"躲藏者破译了三台密码机", "The hiders decoded three machines"},
    {"躲藏者从学校大门逃走了", "The hiders escaped through the school gate"},
    {"躲藏者全部被淘汰了", "Every hider was knocked out"},
    {"确定", "OK"},
    {"恭喜获得", "You got"},
    {"领取", "Claim"},

    // Settings
    {"设置", "Settings"},
    {"音乐", "Music"},
    {"音效", "Sound effects"},
    {"语言", "Language"},
    {"中文", "English"},  // the language on screen, by its own name
    {"对手AI", "Opponent AI"},
    {"经典", "Classic"},  // the direct-switch AI
    {"状态机", "State machine"},
    {"继续游戏", "Resume"},
    {"返回大厅", "Back to lobby"},

    // Notices of the advert bridge (the overseas channel's wording)
    {"成功获得奖励", "Reward for success"},
    {"暂时无广告", "No advertising for the time being"},
    {"未观看完整视频无法获得奖励", "No reward for not watching full video"},
    {"观看完整视频可获得奖励", "Watch the full video for a reward"},
    {"恭喜获得奖励", "Congratulations, you got a reward"},

    // The menus: welcome, hub, side choice
    {"欢迎来到校园躲猫猫！", "Welcome to Hide and Seek at School!"},
    {"四名学生躲藏，一名追捕者搜寻，放学铃响前见分晓",
     "Four students hide, one hunter seeks: it is settled before the last bell"},
    {"正在进入校园…", "Entering the school…"},
    {"开始游戏", "Play"},
    {"躲藏", "Hide"},
    {"追捕", "Hunt"},
    {"角色", "Characters"},
    {"商店", "Shop"},
    {"签到", "Sign in"},
    {"宝箱", "Chests"},
    {"隐私政策", "Privacy policy"},
    {"更多游戏", "More games"},
    {"游戏中心", "Game centre"},
    {"进入游戏中心，领取每日奖励", "Visit the game centre for a daily reward"},
    {"前往", "Go"},
    {"推荐", "Featured"},
    {"选择阵营", "Choose a side"},
    {"破译密码机，从校门逃脱", "Decode cipher machines and escape through the gate"},
    {"击倒全部学生，阻止逃脱", "Knock down every student before they escape"},
    {"返回", "Back"},

    // The character panel and the character store
    {"选择角色", "Character"},
    {"看视频解锁", "Unlock with a video"},
    {"携带道具", "Props to take"},
    {"已选道具（点击取下）", "Chosen props (tap to remove)"},
    {"商店里可以买到道具", "Props can be bought in the shop"},
    {"角色商店", "Character shop"},
    {"碎片解锁", "Unlock with fragments"},
    {"使用", "Use"},
    {"学生", "Students"},

    // The prop store
    {"道具商店", "Prop shop"},
    {"库存", "Stock"},
    {"购买", "Buy"},
    {"{}金币", "{} coins"},
    {"看视频领2000金币", "Watch a video for 2000 coins"},
    {"金币不足", "Not enough coins"},
    {"金币不足!!!", "Not enough coins!!!"},
    {"金币不够买下", "Not enough coins to buy this"},
    {"250金币购买", "Buy for 250 coins"},
    {"看视频免费领取", "Watch a video to get it free"},
    {"取消", "Cancel"},

    // The sign-in calendar and the free chests
    {"七日签到", "Seven-day sign-in"},
    {"第{}天", "Day {}"},
    {"金币×200", "200 coins"},
    {"新角色", "Character"},
    {"已领取", "Claimed"},
    {"看视频签到", "Sign in with a video"},
    {"免费宝箱", "Free chests"},
    {"每天可免费开启3个宝箱", "Open 3 chests a day for free"},
    {"普通宝箱", "Ordinary chest"},
    {"免费开启", "Open free"},
    {"超级宝箱", "Super chest"},
    {"看视频开启", "Open with a video"},
    {"今日已达上限", "Today's limit is reached"},

    // The save file
    {"存档失败：进度未能保存", "Saving failed: your progress was not saved"},

    // The desktop
    {"截图已保存：{}", "Screenshot saved: {}"},
    {"截图保存失败：{}", "Screenshot not saved: {}"},
};

constexpr std::string_view kPart = "{}";

bool HasParts(std::string_view s) {
    return s.find(kPart) != std::string_view::npos;
}

// Matches `text` against a pattern with "{}" parts; the parts (non-empty) go to `parts`.
bool Match(std::string_view pattern, std::string_view text, std::vector<std::string>& parts) {
    parts.clear();
    size_t p = pattern.find(kPart);
    std::string_view head = pattern.substr(0, p);
    if (text.substr(0, head.size()) != head) return false;
    text.remove_prefix(head.size());
    pattern.remove_prefix(p + kPart.size());
    for (;;) {
        size_t next = pattern.find(kPart);
        std::string_view literal = pattern.substr(0, next);
        if (next == std::string_view::npos) {
            // The last part runs to the text's end, which must carry the pattern's tail.
            if (text.size() <= literal.size() ||
                text.substr(text.size() - literal.size()) != literal) {
                return false;
            }
            parts.emplace_back(text.substr(0, text.size() - literal.size()));
            return true;
        }
        // A part ends at the first place the literal after it occurs (at least one character in).
        size_t at = literal.empty() ? 1 : text.find(literal, 1);
        if (at == std::string_view::npos || at == 0) return false;
        parts.emplace_back(text.substr(0, at));
        text.remove_prefix(at + literal.size());
        pattern.remove_prefix(next + kPart.size());
    }
}

std::string Fill(std::string_view pattern, const std::vector<std::string>& parts) {
    std::string out;
    size_t i = 0;
    for (;;) {
        size_t p = pattern.find(kPart);
        out.append(pattern.substr(0, p));
        if (p == std::string_view::npos) return out;
        if (i < parts.size()) out += parts[i++];
        pattern.remove_prefix(p + kPart.size());
    }
}

}  // namespace

const std::vector<TextPair>& TextTable::Entries() {
    return kTexts;
}

bool TextTable::HasChinese(std::string_view text) {
    // CJK characters and the CJK and full-width punctuation are three-byte UTF-8 sequences
    // that start with 0xE3 to 0xE9 or 0xEF (U+3000 to U+9FFF, U+FF00 to U+FFEF); English
    // needs none of them ("…" starts with 0xE2).
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xE3 && c <= 0xE9) return true;
        if (c == 0xEF && i + 1 < text.size() &&
            (static_cast<unsigned char>(text[i + 1]) & 0xFC) == 0xBC) {
            return true;  // U+FF00 to U+FFFF: full-width forms
        }
    }
    return false;
}

std::optional<std::string> TextTable::English(const std::string& zh) {
    static const std::unordered_map<std::string_view, const char*> exact = [] {
        std::unordered_map<std::string_view, const char*> m;
        for (const TextPair& t : kTexts) {
            if (!HasParts(t.zh)) m.emplace(t.zh, t.en);
        }
        return m;
    }();
    if (auto it = exact.find(zh); it != exact.end()) return std::string(it->second);
    if (!HasChinese(zh)) return std::nullopt;  // numbers and the like: nothing to look for
    std::vector<std::string> parts;
    for (const TextPair& t : kTexts) {
        if (!HasParts(t.zh) || !Match(t.zh, zh, parts)) continue;
        // A part that the table knows is translated too (a name, a prop); others (numbers,
        // paths) are kept as they are.
        for (std::string& part : parts) {
            if (auto en = English(part)) part = *en;
        }
        return Fill(t.en, parts);
    }
    return std::nullopt;
}
