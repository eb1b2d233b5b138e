// Files of the data folder: whole-file UTF-8 reads, atomic replacement for every write
// (temporary file, flush, fsync, rename), and keeping a broken file aside.
#pragma once

#include <string>

namespace eng::files {

// What reading a file found. A file that is there but cannot be read now (no permission, not
// a regular file, a read or allocation failure) is not a broken one: callers keep it as it is
// and say why, so the player can fix it and keep what it holds.
enum class ReadStatus {
    Ok,
    Missing,     // nothing at the path (a dangling link counts as missing)
    NotAFile,    // a directory, a FIFO, a device: never opened for reading, so nothing blocks
    Unreadable,  // open or read failed (permission denied, I/O error, out of memory)
};

// Reads a whole regular file. `error` (when given) says why for anything but Ok.
ReadStatus Read(const std::string& path, std::string& out, std::string* error = nullptr);
// Reads a whole file. False when it does not exist or cannot be read.
bool ReadAll(const std::string& path, std::string& out);
bool Exists(const std::string& path);
// The file a write to `path` should replace: a symbolic link is followed to its target (which
// may not exist yet), so the link stays a link; anything else is `path` itself.
std::string WriteTarget(const std::string& path);
// Replaces `path` (a link's target, see WriteTarget) with `content`: either the old file stays
// whole or the new one is complete. On failure `error` says why, the old file is untouched and
// the failure is counted (FailedWrites).
bool WriteAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
// Renames a file that could not be used to "<path>.broken" (or ".broken-2", ...: the first
// free name, never one that exists) and returns the new path, or "" when it could not be moved.
std::string KeepBroken(const std::string& path);
// Atomic writes that failed since the start (or the last reset): a run that lost a save or a
// preference is not a success.
int FailedWrites();
void ResetFailedWrites();
// Counts a write that was refused before it was tried (a file kept as it was found).
void CountFailedWrite();
// Creates the folder and its parents. False with a reason when it cannot be created or
// written to.
bool EnsureWritableDir(const std::string& dir, std::string* error = nullptr);

// Test hook: the next atomic writes fail after writing this many bytes of the temporary file
// (as a full disk or a crash would). Negative: no fault.
void SetWriteFaultForTests(long bytesBeforeFailure);
// Test hook: reads of regular files whose path ends with `pathSuffix` fail with `error` (an
// errno value: EACCES, EIO, ENOMEM for a failed allocation), as they would for a file the
// game may not read. "" ends the fault.
void SetReadFaultForTests(const std::string& pathSuffix, int error);

}  // namespace eng::files

namespace eng {

// Where the game keeps its files: `--data-dir`, else $XDG_DATA_HOME/hide-and-seek, else
// ~/.local/share/hide-and-seek.
std::string ResolveDataDir(const std::string& override);

}  // namespace eng
