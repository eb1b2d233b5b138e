#include "game/data/PlayerData.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

std::string PlayerData::path() const {
    const std::string& dir = eng::Application::Current().dataDir();
    return dir.empty() ? std::string() : dir + "/Data.txt";
}

Data PlayerData::NewSave() {
    Data d;
    d.levelPrg = 0;
    d.money = 1000;
    d.day = 1;
    d.day2 = 1;
    d.level = 1;
    d.unlockCharacter = {true, false, false, false, true, false, false};
    d.characterChip = std::vector<int>(5, 0);
    return d;
}

Data PlayerData::ToData() const {
    Data d;
    d.money = money;
    d.day = day;
    d.day2 = day2;
    d.level = level;
    d.levelPrg = levelPrg;
    d.unlockCharacter = unlockCharacter;
    d.characterChip = characterChip;
    d.bloodBag = bloodBag;
    d.speedShoes = speedShoes;
    d.perspectivePowder = perspectivePowder;
    d.flashCamera = flashCamera;
    d.ITill = ITill;
    d.invisibleClothes = invisibleClothes;
    return d;
}

void PlayerData::GetData() {
    const std::string file = path();
    if (file.empty()) {
        LOG_INFO("no data folder: progress is kept in memory only");
        GetNewDate(NewSave());
        return;
    }
    if (!eng::files::Exists(file) && !DataInit()) {
        // First start on a folder we cannot write: play on from a new save in memory.
        GetNewDate(NewSave());
        return;
    }
    std::string text, why;
    Data loaded;
    eng::Json json;
    bool ok = eng::files::ReadAll(file, text);
    if (!ok) why = "cannot be read";
    if (ok && !eng::Json::Parse(text, json, &why)) ok = false;
    if (ok && !Data::FromJson(json, loaded, &why)) ok = false;
    if (!ok) {
        std::string kept = eng::files::KeepBroken(file);
        LOG_WARN("save file {} is unusable ({}); kept as {} and starting from a new save", file,
                 why, kept.empty() ? "(it could not be moved)" : kept);
        if (!kept.empty()) CreatTxt(NewSave().ToJson().Dump());
        loaded = NewSave();
    }
    GetNewDate(std::move(loaded));
}

bool PlayerData::SaveData() {
    return WriteTxt(ToData().ToJson().Dump());
}

bool PlayerData::DataInit() {
    return CreatTxt(NewSave().ToJson().Dump());
}

bool PlayerData::CreatTxt(const std::string& txt) {
    return WriteTxt(txt);
}

bool PlayerData::WriteTxt(const std::string& newTxt) {
    const std::string file = path();
    if (file.empty()) return true;  // memory only
    std::string error;
    if (!eng::files::WriteAtomic(file, newTxt, &error)) {
        LOG_WARN("progress not saved: {}", error);
        return false;
    }
    return true;
}

void PlayerData::GetNewDate(Data data) {
    money = data.money;
    day = data.day;
    day2 = data.day2;
    level = data.level;
    levelPrg = data.levelPrg;
    unlockCharacter = std::move(data.unlockCharacter);
    characterChip = std::move(data.characterChip);
    bloodBag = data.bloodBag;
    speedShoes = data.speedShoes;
    perspectivePowder = data.perspectivePowder;
    flashCamera = data.flashCamera;
    ITill = data.ITill;
    invisibleClothes = data.invisibleClothes;
}

void PlayerData::AddCharacterClip(const std::vector<int>& clips) {
    for (size_t i = 0; i < characterChip.size() && i < clips.size(); ++i)
        characterChip[i] = clips[i];
}

void PlayerData::AddUnLockCharacter(const std::vector<bool>& unLock) {
    for (size_t i = 0; i < unlockCharacter.size() && i < unLock.size(); ++i) {
        if (unLock[i]) unlockCharacter[i] = true;
    }
    SaveData();
}
