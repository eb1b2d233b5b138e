// Checks the command line makes before the game writes anything, and the verdict on a run's
// writes after it: a usage error or an unreadable data folder leaves every file as it was, and
// a run that could not save (or trace) what it played does not end as a success.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Exit code of a run whose save, preferences or trace could not all be written.
constexpr int kExitWriteFailed = 3;

// "--seed" as a whole decimal number from 0 to 2^64-1; false (with the reason) for "", a sign,
// anything else or a number out of range.
bool ParseSeed(const std::string& text, uint64_t& out, std::string* why);

// A window can be opened: an X or Wayland display is named, or SDL was told which video
// driver to use.
bool HasDisplay();

// The data folder's files before anything is created or written: 0 when the run may go on;
// 2 with `error` set when Data.txt or prefs.json is there but cannot be read (permission, a
// directory, a FIFO, a read failure), when the trace file's folder does not exist or cannot be
// written, or when a loadout prop is not in stock in the save that will be loaded (a missing or
// broken save has none).
int CheckBeforeWriting(const std::string& dataDir, const std::vector<std::string>& props,
                       const std::string& traceFile, std::string* error);

// After the run: `rc` unless a save, a preference or the trace could not be written, in which
// case the reason goes to stderr and the result is kExitWriteFailed (when `rc` was 0).
int VerdictOnWrites(int rc, const std::string& traceFile);

}  // namespace app
