// The player's progress (coins, level, the daily counters, unlocked characters, fragments and
// the stock of the six props), kept in memory on the persistent game manager and in one JSON
// line, "Data.txt", in the data folder. Panels change the fields and call SaveData() at once,
// which rewrites the whole file atomically (a crash leaves the old file or the new one, never
// half of one).
//
// A save file that cannot be parsed, or holds values of the wrong types, is kept beside the new
// one as "Data.txt.broken" (or the first free ".broken-N"), reported by one warning, and the
// game goes on from the new-save values with a fresh file. A save file that is there but cannot
// be read now (no permission, a directory, a FIFO, a read failure) is not broken: it is left
// untouched, loadError() says why, and nothing is written over it in this run. A failed write
// is logged as an error and shown to the player in the tip box. With no data folder (tests)
// nothing touches the disk and the progress lives in memory only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/Data.h"

class PlayerData : public eng::Component {
  public:
    // Values before loading; GetData() replaces all of them.
    int money = 0;                      // coins
    int day = 1;                        // sign-in day counter of the daily calendar
    int day2 = 2;                       // day counter of the free chests
    int level = 0;                      // player level (1 on a new save)
    int levelPrg = 0;                   // points towards the next level (1000 make one)
    std::vector<bool> unlockCharacter;  // unlocked flag per character id 0..6
    std::vector<int> characterChip;     // fragments of characters 1, 2, 3, 5 and 6
    int bloodBag = 0;                   // stock of each prop
    int speedShoes = 0;
    int perspectivePowder = 0;
    int flashCamera = 0;
    int ITill = 0;
    int invisibleClothes = 0;

    // The data folder followed by "/Data.txt"; "" when the application has no data folder.
    std::string path() const;

    // Loads the file into the fields, creating it with the new-save values when it is missing
    // (or unusable, see above).
    void GetData();
    // Writes all fields to the file; false (with a warning) when it could not be written, in
    // which case the previous file is untouched.
    bool SaveData();
    // Creates the file with the new-save values.
    bool DataInit();
    // Replaces the file's content with `txt` (UTF-8, no byte-order mark).
    bool CreatTxt(const std::string& txt);
    bool WriteTxt(const std::string& newTxt);
    // Takes the thirteen values of `data` (the arrays are moved in, not copied).
    void GetNewDate(Data data);
    // Fragment counts are replaced by the given ones, index by index; a shorter list leaves
    // the remaining counts as they are, extra entries are ignored. Does not save.
    void AddCharacterClip(const std::vector<int>& clips);
    // Sets the flags that are true in `unLock` (flags are only ever set), then saves. Entries
    // beyond either list are ignored.
    void AddUnLockCharacter(const std::vector<bool>& unLock);
    std::vector<bool>& GetUnlockCharacter() { return unlockCharacter; }

    // Why the save file could not be read at the last GetData(); "" when it could.
    const std::string& loadError() const { return loadError_; }
    // Saves that could not be written in this run.
    int failedSaves() const { return failedSaves_; }
    // The tip shown when progress could not be saved.
    static constexpr const char* kNotSavedTip = "存档失败：进度未能保存";

    // The record of a first start: 1000 coins, day counters 1, level 1, characters 0 and 4.
    static Data NewSave();
    // The current values as a record.
    Data ToData() const;

  private:
    std::string loadError_;
    bool keepFile_ = false;  // the file found at the start must not be written over
    int failedSaves_ = 0;
};
