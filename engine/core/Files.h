// Files of the data folder: whole-file UTF-8 reads, atomic replacement for every write
// (temporary file, flush, fsync, rename), and keeping a broken file aside.
#pragma once

#include <string>

namespace eng::files {

// Reads a whole file. False when it does not exist or cannot be read.
bool ReadAll(const std::string& path, std::string& out);
bool Exists(const std::string& path);
// Replaces `path` with `content`: either the old file stays whole or the new one is complete.
// On failure `error` says why and the old file is untouched.
bool WriteAtomic(const std::string& path, const std::string& content, std::string* error = nullptr);
// Renames a file that could not be used to "<path>.broken" (or ".broken-2", ...) and
// returns the new path, or "" when it could not be moved.
std::string KeepBroken(const std::string& path);
// Creates the folder and its parents. False with a reason when it cannot be created or
// written to.
bool EnsureWritableDir(const std::string& dir, std::string* error = nullptr);

// Test hook: the next atomic writes fail after writing this many bytes of the temporary file
// (as a full disk or a crash would). Negative: no fault.
void SetWriteFaultForTests(long bytesBeforeFailure);

}  // namespace eng::files

namespace eng {

// Where the game keeps its files: `--data-dir`, else $XDG_DATA_HOME/hide-and-seek, else
// ~/.local/share/hide-and-seek.
std::string ResolveDataDir(const std::string& override);

}  // namespace eng
