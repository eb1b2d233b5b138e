// The table of the game's texts in both languages, and what it makes of texts put together
// from parts.
#include "content/texts/TextTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/match/SettlePanel.h"

namespace {

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) {
        ++n;
    }
    return n;
}

TEST(TextTableTest, EveryEntryHasItsChineseOnceAndAnEnglishWithTheSameParts) {
    std::set<std::string> seen;
    for (const TextPair& t : TextTable::Entries()) {
        const std::string zh = t.zh, en = t.en;
        SCOPED_TRACE(zh);
        EXPECT_TRUE(seen.insert(zh).second) << "listed twice";
        EXPECT_TRUE(TextTable::HasChinese(zh) || zh == "{}*{}");
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(TextTable::HasChinese(en)) << en;
        EXPECT_EQ(Count(zh, "{}"), Count(en, "{}"));
        EXPECT_EQ(Count(zh, "<color="), Count(en, "<color="));
        EXPECT_EQ(Count(zh, "</color>"), Count(en, "</color>"));
    }
}

TEST(TextTableTest, TextsPutTogetherFromPartsTranslateTheirPartsToo) {
    struct Case {
        const char* zh;
        const char* en;
    };
    const Case cases[] = {
        {"做好准备", "Get ready"},
        {"崔西已倒地!", "Tracy is down!"},  // a name inside a tip
        {"斯蒂文正在维修机器！！！", "Steven is decoding a machine!!!"},
        {"医疗包*3", "Medkit x3"},  // a gift: name and count
        {"碎片*12", "Fragments x12"},
        {"破译密码机（<color=#0EFF00>2</color> / 3）",
         "Decode machines (<color=#0EFF00>2</color> / 3)"},
        {"截图已保存：/home/p/Pictures/a.png", "Screenshot saved: /home/p/Pictures/a.png"},
        {"无名氏已倒地!", "无名氏 is down!"},  // a part the table does not know stays as it is
    };
    for (const Case& c : cases) {
        auto en = TextTable::English(c.zh);
        ASSERT_TRUE(en) << c.zh;
        EXPECT_EQ(*en, c.en);
    }
    EXPECT_FALSE(TextTable::English("一段没有的文字"));
    EXPECT_FALSE(TextTable::English("已倒地!")) << "a part is never empty";
    EXPECT_FALSE(TextTable::English(""));
}

// Every reason the settlement gives for a loss reads in English too (a hider who loses on the
// clock saw the Chinese line in an English game).
TEST(TextTableTest, EveryLossReasonOfTheSettlementHasAnEnglishText) {
    for (const char* reason : {"clock", "knocked_out", "machines", "gate", "eliminations"}) {
        for (bool hider : {true, false}) {
            SCOPED_TRACE(std::string(reason) + (hider ? " hider" : " hunter"));
            const std::string zh = SettlePanel::LossReason(reason, hider);
            ASSERT_FALSE(zh.empty());
            EXPECT_TRUE(TextTable::English(zh));
        }
    }
}

}  // namespace
