// Fuzz target: the native advert's description as the platform sends it
// ("logo,<link>;img,<link>;icon,<link>;..."). Any text shows the advert (or, empty, leaves it
// hidden) without a crash, and its pairs are the ones the text holds.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/FakePhoneBridge.h"
#include "engine/ui/Image.h"
#include "game/adverts/Native_Selfad.h"

namespace {

struct Harness {
    std::unique_ptr<eng::Application> app = std::make_unique<eng::Application>();
    Native_Selfad* ad = nullptr;
    eng::FakeWebRequest* web = nullptr;
    Harness() {
        eng::Log::SetLevel(eng::LogLevel::Off);
        web = &eng::FakeWebRequest::Install(*app);
        // Some links download: a picture of the right size, and one whose pixels are short.
        web->Serve("a.png", {2, 2, std::vector<uint8_t>(16, 1)});
        web->Serve("b.jpg", {3, 3, std::vector<uint8_t>(5, 1)});
        eng::GameObject* g = app->CreateObject("native");
        ad = g->AddComponent<Native_Selfad>();
        ad->logo = app->CreateObject("logo", &g->transform())->AddComponent<eng::ui::Image>();
        ad->bg = app->CreateObject("bg", &g->transform())->AddComponent<eng::ui::Image>();
        app->Step(1.0 / 60);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Harness h;
    const std::string description(reinterpret_cast<const char*>(bytes), size);
    const auto pairs = Native_Selfad::ParseDescription(description);
    size_t separators = 0;
    for (char c : description) separators += c == ';';
    if (pairs.size() > separators + 1) std::abort();
    for (const auto& [key, value] : pairs) {
        if (key.empty() || key.find(';') != std::string::npos ||
            key.find(',') != std::string::npos || value.find(';') != std::string::npos) {
            std::abort();
        }
    }
    h.ad->bg->gameObject()->SetActive(false);
    h.ad->OnDescription(description);
    h.app->Step(1.0 / 60);  // the downloads answer
    if (h.ad->bg->gameObject()->activeSelf() == description.empty()) std::abort();
    return 0;
}
