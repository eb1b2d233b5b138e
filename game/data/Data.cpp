/*
 * Converts the save record to JSON and back. Two tables pair the key of each number with a member
 * pointer, so writing and reading loop over the same pairs and cannot disagree on a key, while the
 * two arrays are handled separately. Reading fills a local record and hands it over only after the
 * last check, so a refused file leaves the caller's record unchanged.
 */
#include "game/data/Data.h"

#include <climits>

#include "engine/core/Json.h"

namespace {

// The range is checked in 64 bits before narrowing: 2147483648 is refused instead of turning
// negative. `out` is written only on success.
bool ReadInt(const eng::Json& v, int& out) {
    if (!v.isInt()) return false;
    int64_t i = v.AsInt();
    if (i < INT_MIN || i > INT_MAX) return false;
    out = static_cast<int>(i);
    return true;
}

struct IntField {
    const char* key;
    int Data::*field;
};

// The number fields with their keys, in the file's order around the two arrays.
constexpr IntField kHead[] = {{"money", &Data::money},
                              {"day", &Data::day},
                              {"day2", &Data::day2},
                              {"level", &Data::level},
                              {"levelPrg", &Data::levelPrg}};
// Each key index must meet its own field; a mismatched pair would save one prop's stock under the
// name of another.
constexpr IntField kProps[] = {{Data::kPropKeys[0], &Data::bloodBag},
                               {Data::kPropKeys[1], &Data::speedShoes},
                               {Data::kPropKeys[2], &Data::perspectivePowder},
                               {Data::kPropKeys[3], &Data::flashCamera},
                               {Data::kPropKeys[4], &Data::ITill},
                               {Data::kPropKeys[5], &Data::invisibleClothes}};

}  // namespace

eng::Json Data::ToJson() const {
    eng::Json j = eng::Json::MakeObject();
    for (const auto& f : kHead) j.Set(f.key, this->*f.field);
    eng::Json unlock = eng::Json::MakeArray();
    for (bool b : unlockCharacter) unlock.push_back(b);
    j.Set("unlockCharacter", std::move(unlock));
    eng::Json chips = eng::Json::MakeArray();
    for (int c : characterChip) chips.push_back(c);
    j.Set("characterChip", std::move(chips));
    for (const auto& f : kProps) j.Set(f.key, this->*f.field);
    return j;
}

bool Data::FromJson(const eng::Json& json, Data& out, std::string* why) {
    auto fail = [why](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!json.isObject()) return fail("does not hold a JSON object");
    Data d;
    std::string badKey;
    // An absent key passes and leaves the default, so a file without "day2" loads with day2 at 0.
    // The first bad key stops the loop and is named in the message.
    auto readInts = [&](const auto& fields) {
        for (const auto& f : fields) {
            const eng::Json* v = json.Find(f.key);
            if (v && !ReadInt(*v, d.*f.field)) {
                badKey = f.key;
                return false;
            }
        }
        return true;
    };
    if (!readInts(kHead) || !readInts(kProps)) return fail("\"" + badKey + "\" is not an int");
    if (const eng::Json* v = json.Find("unlockCharacter")) {
        if (!v->isArray()) return fail("\"unlockCharacter\" is not an array");
        // The length in the file replaces the default of 4: seven flags load as seven, an empty
        // array as none.
        d.unlockCharacter.assign(v->size(), false);
        for (size_t i = 0; i < v->size(); ++i) {
            if (!v->at(i).isBool()) return fail("\"unlockCharacter\" holds a non-boolean");
            d.unlockCharacter[i] = v->at(i).AsBool();
        }
    }
    if (const eng::Json* v = json.Find("characterChip")) {
        if (!v->isArray()) return fail("\"characterChip\" is not an array");
        d.characterChip.assign(v->size(), 0);
        for (size_t i = 0; i < v->size(); ++i) {
            if (!ReadInt(v->at(i), d.characterChip[i])) {
                return fail("\"characterChip\" holds a non-int");
            }
        }
    }
    out = std::move(d);
    return true;
}
