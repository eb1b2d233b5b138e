/*
 * Fetches the service from the current application; no pointer is cached here.
 */
#include "engine/render/Screen.h"

namespace eng {

Screen& Screen::Get() {
    return Application::Current().GetService<Screen>();
}

}  // namespace eng
