// Fuzz target: loading the save file. The bytes are written as Data.txt and loaded the way the
// game starts; whatever they are, the load ends with usable progress, and either the values of
// the file (which save back to a file that loads the same) or a new save with the bad file kept
// beside it, byte for byte.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/data/Data.h"
#include "game/data/PlayerData.h"

namespace {

namespace fs = std::filesystem;

// Files in memory where there is a tmpfs: every write of the store is flushed to disk, which
// would otherwise bound the inputs per second.
fs::path Scratch() {
    std::error_code ec;
    return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

struct Harness {
    std::string dir = (Scratch() / ("hs-fuzz-save-" + std::to_string(::getpid()))).string();
    std::unique_ptr<eng::Application> app;
    PlayerData* data = nullptr;
    Harness() {
        eng::Log::SetLevel(eng::LogLevel::Off);
        fs::remove_all(dir);
        fs::create_directories(dir);
        app = std::make_unique<eng::Application>(eng::AppConfig{1, dir});
        data = app->CreateObject("GameManager")->AddComponent<PlayerData>();
    }
    ~Harness() { fs::remove_all(dir); }
};

std::string Saved(const PlayerData& d) {
    return d.ToData().ToJson().Dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Harness h;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::string file = h.dir + "/Data.txt";
    for (const auto& e : fs::directory_iterator(h.dir)) fs::remove(e.path());
    if (!eng::files::WriteAtomic(file, text)) std::abort();

    eng::Json json;
    Data expected;
    const bool usable = eng::Json::Parse(text, json) && Data::FromJson(json, expected);
    h.data->GetData();
    if (!h.data->loadError().empty()) std::abort();  // a regular file is always readable here
    std::string now, kept;
    if (!eng::files::ReadAll(file, now)) std::abort();
    if (usable) {
        if (Saved(*h.data) != expected.ToJson().Dump()) std::abort();
        if (now != text || eng::files::Exists(file + ".broken")) std::abort();
        // What the game saves from these values loads back to the same values.
        if (!h.data->SaveData()) std::abort();
        const std::string first = Saved(*h.data);
        h.data->GetData();
        if (Saved(*h.data) != first) std::abort();
    } else {
        if (Saved(*h.data) != PlayerData::NewSave().ToJson().Dump()) std::abort();
        if (now != PlayerData::NewSave().ToJson().Dump()) std::abort();
        if (!eng::files::ReadAll(file + ".broken", kept) || kept != text) std::abort();
    }
    return 0;
}
