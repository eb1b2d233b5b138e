#include "content/Content.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace content {

void RegisterAll(eng::Application& app) {
    app.RegisterScene("Main", [](eng::Application& a) {
        // The menu scene: its camera for now; the menus arrive with the framework.
        a.CreateObject("Main Camera");
    });
    app.SetStartupHook([] { LOG_INFO("start-up hook"); });
}

}  // namespace content
