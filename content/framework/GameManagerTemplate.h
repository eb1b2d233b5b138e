// The resource template "GameManager": the persistent hub with the save data, the services
// (ResSvc, TimerSvc, AudioSvc, JsonManager) and the canvas of the panels that outlive every
// scene change: the main menu, the match HUD, the status panel, the settlement, the loading
// panel and the tip box (drawn last, on top). The start-up hook builds it once per run.
#pragma once

namespace eng {
class Application;
}

namespace content {

void RegisterGameManagerTemplate(eng::Application& app);

}  // namespace content
