/*
 * Defines the keys of the bus's table. They are matched by exact text, so two equal values would
 * share one chain.
 */
#include "game/framework/PathData.h"

const std::string PathData::Event_UpdateRepairNum = "Event_UpdateRepairNum";
const std::string PathData::Event_ShowTips = "Event_ShowTips";
const std::string PathData::Event_UpdatePlayerStatus = "Event_UpdatePlayerStatus";
const std::string PathData::EventGetCharacter = "EventGetCharacter";
const std::string PathData::Event_ChangeCharacter = "Event_ChangeCharacter";
