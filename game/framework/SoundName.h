// The names of the game's 23 sound clips, each equal to its own name; a clip of exactly that
// name must be among the sound service's clips.
#pragma once

#include <string>
#include <vector>

class SoundName {
  public:
    static const std::string attack;          // the hunter's weapon swings
    static const std::string beAttack_man;    // a male hider is hurt
    static const std::string beAttack_woman;  // a female hider is hurt
    static const std::string buySuccess;      // a prop is bought
    static const std::string deformation;     // changing into or out of an object
    static const std::string die_man;         // the male human hider is knocked down
    static const std::string die_woman;       // a female human hider is knocked down
    static const std::string hit;             // the hunter's weapon hits
    static const std::string readyStart;      // play begins
    static const std::string text;            // a match tip is shown
    static const std::string jump;            // the character jumps
    static const std::string Unpacking;       // not played by the game
    static const std::string UnpackItems;     // a reward box opens
    static const std::string decode;          // the human repairs a machine (loop)
    static const std::string run;             // the character runs (loop)
    static const std::string heart;           // danger near a human hider (loop)
    static const std::string click;           // a menu button is pressed
    static const std::string mainBgm;         // the menu music
    static const std::string gameBgm;         // the match music
    static const std::string signClick;       // a sign-in reward is taken
    static const std::string countDown;       // each number of the start count-down
    static const std::string countDownEnd;    // the end of the start count-down
    static const std::string propRun;         // running while disguised (loop)

    // All 23 names in the order above (what the content synthesizes).
    static const std::vector<std::string>& All();
};
