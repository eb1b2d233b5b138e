// The entry point of the window module (hideandseek-window.so): the windowed layer, SDL2,
// OpenGL, SDL_mixer and the fonts live in this module, which the game's binary loads only when
// it opens a window, so a headless run maps none of those libraries. Everything else the
// windowed layer calls (the application, the game, the content) is the binary's own, which
// exports its symbols for this module.
#include "app/WindowModule.h"

#include "app/Windowed.h"

extern "C" int hs_run_windowed(eng::Application& app, const app::WindowOptions& options) {
    return app::RunWindowed(app, options);
}
