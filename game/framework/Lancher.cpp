/*
 * Instantiates the hub's template; a null result is logged and start-up goes on.
 */
#include "game/framework/Lancher.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

void Lancher::Lanch() {
    if (!eng::Application::Current().Instantiate("GameManager")) {
        LOG_ERROR("start-up: the template GameManager could not be built");
    }
}
