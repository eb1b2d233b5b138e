/*
 * Loads the player's progress from the save file into the fields and writes it back whole. GetData
 * has to run before any save, because until then the fields hold defaults that would replace the
 * player's file. Each way through it ends in GetNewDate, so the fields are filled even when the
 * disk fails. Saves and file creation meet in WriteTxt, which obeys the keepFile_ flag set during
 * loading and reports failures.
 */
#include "game/data/PlayerData.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/framework/GameManager.h"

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
    // These lengths replace the record's default of four. AddUnLockCharacter and AddCharacterClip
    // never grow the lists, so a flag or count beyond them would be dropped.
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
    loadError_.clear();
    // Cleared on each load, so that a later successful one allows writing again.
    keepFile_ = false;
    const std::string file = path();
    if (file.empty()) {
        LOG_INFO("no data folder: progress is kept in memory only");
        GetNewDate(NewSave());
        return;
    }
    std::string text, why;
    eng::files::ReadStatus status = eng::files::Read(file, text, &why);
    if (status == eng::files::ReadStatus::Missing) {
        if (!DataInit()) {
            // First start on a folder we cannot write: play on from a new save in memory.
            GetNewDate(NewSave());
            return;
        }
        // The file just created is read back, so a first start goes through the same parsing as
        // the later ones.
        status = eng::files::Read(file, text, &why);
    }
    if (status != eng::files::ReadStatus::Ok) {
        // There, but not readable now: not a broken save. It stays as it is and nothing is
        // written over it, so the player keeps the progress once the cause is fixed.
        loadError_ = "the save file " + file + " " + why;
        keepFile_ = true;
        LOG_ERROR("{}; it is left as it is and this run's progress is not saved", loadError_);
        GetNewDate(NewSave());
        return;
    }
    Data loaded;
    eng::Json json;
    // FromJson is skipped when parsing fails, so `why` keeps the parser's reason.
    bool ok = eng::Json::Parse(text, json, &why) && Data::FromJson(json, loaded, &why);
    if (!ok) {
        std::string kept = eng::files::KeepBroken(file);
        LOG_WARN("save file {} is unusable ({}); kept as {} and starting from a new save", file,
                 why, kept.empty() ? "(it could not be moved)" : kept);
        // A broken file that could not be moved aside is not written over either.
        if (kept.empty()) {
            keepFile_ = true;
        } else {
            CreatTxt(NewSave().ToJson().Dump());
        }
        // After a failure `loaded` is still a default record with money and level at 0, so the
        // new-save values have to replace it, whether or not the file could be renewed.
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
    // Having no folder counts as success, so no tip is shown and failedSaves_ does not grow.
    if (file.empty()) return true;  // memory only
    std::string error;
    // A file to be kept takes the failure path without a write attempt. WriteAtomic is not reached
    // then, so the failed write is counted here by hand.
    if (keepFile_) {
        error = file + " is left as it was found at the start";
        eng::files::CountFailedWrite();
    } else if (eng::files::WriteAtomic(file, newTxt, &error)) {
        return true;
    }
    ++failedSaves_;
    LOG_ERROR("progress not saved: {}", error);
    // The player sees it in the match or the menu, not only in the log.
    if (GameManager::Instance) GameManager::Instance->ShowMissonTips(kNotSavedTip);
    return false;
}

// The arrays keep the length they had in the file, which FromJson does not check, so an index by
// character id needs a size check.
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
    // Saves even when no flag changed. The result is dropped here, but WriteTxt has already
    // reported a failure.
    SaveData();
}
