#include "game/framework/AudioSvc.h"
