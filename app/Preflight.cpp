/*
 * Checks the command line and the data folder before a run starts, and settles the exit code after
 * it ends. CheckBeforeWriting belongs before the game touches its files, since its messages
 * promise that nothing was changed. VerdictOnWrites belongs at the very end, when the failed
 * writes have been counted. Problems found beforehand come back as text for the caller to show,
 * while failed writes are printed to stderr here.
 */
#include "app/Preflight.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/MatchRunner.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Trace.h"
#include "game/data/Data.h"
#include "game/data/PlayerData.h"

namespace app {

namespace {

// A variable that is set but empty counts as not set.
bool Named(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}

// The save the game will load from `file`: its values, or the new save's when it is missing
// or broken (a broken one is replaced by a new save).
Data SaveToLoad(const std::string& text, eng::files::ReadStatus status) {
    Data loaded;
    eng::Json json;
    if (status == eng::files::ReadStatus::Ok && eng::Json::Parse(text, json) &&
        Data::FromJson(json, loaded)) {
        return loaded;
    }
    return PlayerData::NewSave();
}

}  // namespace

// `out` is written only on success, so a caller's default survives a bad text. `why` may be null
// when the reason is not wanted.
bool ParseSeed(const std::string& text, uint64_t& out, std::string* why) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (text.empty()) return fail("--seed needs a number");
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return fail("--seed must be a whole number from 0 to 2^64-1");
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. With
        // 1844674407370955161 read so far, a next digit of 5 gives exactly 2^64-1 and passes,
        // while 6 is refused.
        if (value > (UINT64_MAX - digit) / 10) return fail("--seed is beyond 2^64-1");
        value = value * 10 + digit;
    }
    out = value;
    return true;
}

// Looks only at the environment and opens no display, so a true result does not promise that a
// window can be created.
bool HasDisplay() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER");
}

// Returns 0 when the run may go on, or 2 with the first problem found in `error`, which may be
// null.
int CheckBeforeWriting(const std::string& dataDir, const std::vector<std::string>& props,
                       const std::string& traceFile, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return 2;
    };
    std::string saveText, why;
    const auto saveStatus = eng::files::Read(dataDir + "/Data.txt", saveText, &why);
    // Only a save that exists but cannot be read stops the run. A missing one goes on, and the
    // stock check below then uses a new save.
    if (saveStatus == eng::files::ReadStatus::NotAFile ||
        saveStatus == eng::files::ReadStatus::Unreadable) {
        return fail("the save file " + dataDir + "/Data.txt " + why +
                    "; nothing was changed: fix it (or move it away) and start again");
    }
    std::string prefsText;
    const auto prefsStatus = eng::files::Read(dataDir + "/prefs.json", prefsText, &why);
    if (prefsStatus == eng::files::ReadStatus::NotAFile ||
        prefsStatus == eng::files::ReadStatus::Unreadable) {
        return fail("the preferences file " + dataDir + "/prefs.json " + why +
                    "; nothing was changed: fix it (or move it away) and start again");
    }
    if (!traceFile.empty()) {
        std::filesystem::path parent = std::filesystem::path(traceFile).parent_path();
        // A bare file name such as "trace.json" has an empty parent path, which stands for the
        // current folder.
        if (parent.empty()) parent = ".";
        // Passing an error code makes is_directory report a failure as false instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_directory(parent, ec) || ::access(parent.c_str(), W_OK) != 0) {
            return fail("cannot write the trace file " + traceFile + ": its folder " +
                        parent.string() + " does not exist or cannot be written");
        }
    }
    if (!props.empty()) {
        PlayerData stock;
        // The stock is taken from the values the game will load, so props are judged correctly on
        // a first run too.
        stock.GetNewDate(SaveToLoad(saveText, saveStatus));
        for (const std::string& key : props) {
            const int* count = PropStock(stock, key);
            // A null count means an unknown key, which gets the same message as an empty stock.
            if (!count || *count <= 0) return fail("--props: no " + key + " in stock");
        }
    }
    return 0;
}

// Both checks run, so each kind of failure gets its message. An rc that is already nonzero is
// kept: with failed writes, 1 stays 1 and only 0 becomes kExitWriteFailed.
int VerdictOnWrites(int rc, const std::string& traceFile) {
    bool failed = false;
    if (const int n = eng::files::FailedWrites(); n > 0) {
        std::fprintf(stderr,
                     "hideandseek: %d write%s to the data folder failed: progress or preferences "
                     "were not saved\n",
                     n, n == 1 ? "" : "s");
        failed = true;
    }
    if (!traceFile.empty() && eng::Trace::WriteFailed()) {
        std::fprintf(stderr, "hideandseek: the trace file %s could not be written completely\n",
                     traceFile.c_str());
        failed = true;
    }
    return failed && rc == 0 ? kExitWriteFailed : rc;
}

}  // namespace app
