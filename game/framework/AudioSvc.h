// A persistent service slot with no behaviour of its own yet; the match controller and the
// panels keep a reference to it so that timer and audio services can grow here.
#pragma once

#include "game/framework/SingletonMono.h"

class AudioSvc : public SingletonMono<AudioSvc> {};
