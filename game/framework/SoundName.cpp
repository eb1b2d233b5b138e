/*
 * Defines the clip names as strings and offers them as one list. The text is the key into the
 * sound service's clip table, so a value changed here must also change in the clip's own name, or
 * the sound goes silent after one warning.
 */
#include "game/framework/SoundName.h"

const std::string SoundName::attack = "attack";
const std::string SoundName::beAttack_man = "beAttack_man";
const std::string SoundName::beAttack_woman = "beAttack_woman";
const std::string SoundName::buySuccess = "buySuccess";
const std::string SoundName::deformation = "deformation";
const std::string SoundName::die_man = "die_man";
const std::string SoundName::die_woman = "die_woman";
const std::string SoundName::hit = "hit";
const std::string SoundName::readyStart = "readyStart";
const std::string SoundName::text = "text";
const std::string SoundName::jump = "jump";
const std::string SoundName::Unpacking = "Unpacking";
const std::string SoundName::UnpackItems = "UnpackItems";
const std::string SoundName::decode = "decode";
const std::string SoundName::run = "run";
const std::string SoundName::heart = "heart";
const std::string SoundName::click = "click";
const std::string SoundName::mainBgm = "mainBgm";
const std::string SoundName::gameBgm = "gameBgm";
const std::string SoundName::signClick = "signClick";
const std::string SoundName::countDown = "countDown";
const std::string SoundName::countDownEnd = "countDownEnd";
const std::string SoundName::propRun = "propRun";

const std::vector<std::string>& SoundName::All() {
    // Built on the first call and shared afterwards. That call must come after the constants above
    // are initialised, so not from another file's static initialiser, or it could copy strings not
    // yet constructed. A new name has to be added to this list by hand.
    static const std::vector<std::string> all = {
        attack,       beAttack_man, beAttack_woman, buySuccess, deformation, die_man,     die_woman,
        hit,          readyStart,   text,           jump,       Unpacking,   UnpackItems, decode,
        run,          heart,        click,          mainBgm,    gameBgm,     signClick,   countDown,
        countDownEnd, propRun,
    };
    return all;
}
