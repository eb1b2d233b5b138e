// Every text the player sees, in the two languages of the game: Chinese, as the game's code
// writes it, and English. One table (TextTable.cpp); a text that the code puts together from
// parts ("崔西已倒地!", "医疗包*3") is an entry with "{}" for each part: the parts are
// translated in their turn (a name) or kept (a number).
//
// What a player reads in English is looked up here when the text is drawn (see Language), so
// the game's own texts, its trace and its save file stay in Chinese whatever the language.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TextPair {
    const char* zh;  // as the game writes it, "{}" for a part put in at run time
    const char* en;  // the same parts, in the same order
};

class TextTable {
  public:
    // The whole table, in its order.
    static const std::vector<TextPair>& Entries();
    // The English of a text as the game shows it: an exact entry first, else the first entry
    // with parts that matches. nullopt when the table does not know the text.
    static std::optional<std::string> English(const std::string& zh);
};
