// The event names of the bus, each equal to its own name, with the payload each carries.
#pragma once

#include <string>

class PathData {
  public:
    static const std::string Event_UpdateRepairNum;     // int: the human's task count
    static const std::string Event_ShowTips;            // nobody raises or hears it
    static const std::string Event_UpdatePlayerStatus;  // string: the hurt hider's object name
    static const std::string EventGetCharacter;         // int: a character id to unlock
    static const std::string Event_ChangeCharacter;     // int: the character id on display
};
