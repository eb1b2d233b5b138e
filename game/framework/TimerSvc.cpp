#include "game/framework/TimerSvc.h"
