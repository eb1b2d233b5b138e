#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng::files {

namespace {
long g_writeFault = -1;
std::string Errno() { return std::strerror(errno); }
}  // namespace

void SetWriteFaultForTests(long bytesBeforeFailure) { g_writeFault = bytesBeforeFailure; }

bool ReadAll(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool WriteAtomic(const std::string& path, const std::string& content, std::string* error) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot create " + tmp + ": " + Errno();
        return false;
    }
    size_t toWrite = content.size();
    bool faulted = false;
    if (g_writeFault >= 0 && static_cast<size_t>(g_writeFault) < toWrite) {
        toWrite = static_cast<size_t>(g_writeFault);
        faulted = true;
    }
    size_t done = 0;
    while (done < toWrite) {
        ssize_t n = ::write(fd, content.data() + done, toWrite - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        done += static_cast<size_t>(n);
    }
    bool ok = !faulted && done == content.size() && ::fsync(fd) == 0;
    std::string why = faulted ? "simulated write failure" : Errno();
    ::close(fd);
    if (!ok) {
        ::unlink(tmp.c_str());
        if (error) *error = "cannot write " + tmp + ": " + why;
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot replace " + path + ": " + Errno();
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::string KeepBroken(const std::string& path) {
    std::string target = path + ".broken";
    for (int i = 2; Exists(target) && i < 1000; ++i) target = path + ".broken-" + std::to_string(i);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    return ec ? std::string() : target;
}

bool EnsureWritableDir(const std::string& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        if (error) *error = "cannot create the data folder " + dir;
        return false;
    }
    std::string probe = dir + "/.write-test";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = "cannot write to the data folder " + dir + ": " + Errno();
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace eng::files

namespace eng {

std::string ResolveDataDir(const std::string& override) {
    if (!override.empty()) return override;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/hide-and-seek";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/hide-and-seek";
}

}  // namespace eng
