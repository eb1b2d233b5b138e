#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

namespace eng::files {

namespace {
long g_writeFault = -1;
int g_failedWrites = 0;
std::string g_readFaultSuffix;
int g_readFault = 0;

bool ReadFaulted(const std::string& path) {
    if (g_readFaultSuffix.empty() || path.size() < g_readFaultSuffix.size()) return false;
    if (path.compare(path.size() - g_readFaultSuffix.size(), std::string::npos,
                     g_readFaultSuffix) != 0) {
        return false;
    }
    errno = g_readFault;
    return true;
}
std::string Errno() {
    return std::strerror(errno);
}
}  // namespace

void SetWriteFaultForTests(long bytesBeforeFailure) {
    g_writeFault = bytesBeforeFailure;
}
void SetReadFaultForTests(const std::string& pathSuffix, int error) {
    g_readFaultSuffix = pathSuffix;
    g_readFault = error;
}
int FailedWrites() {
    return g_failedWrites;
}
void ResetFailedWrites() {
    g_failedWrites = 0;
}
void CountFailedWrite() {
    ++g_failedWrites;
}

ReadStatus Read(const std::string& path, std::string& out, std::string* error) {
    auto fail = [error](ReadStatus status, const std::string& why) {
        if (error) *error = why;
        return status;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return fail(ReadStatus::Missing, "missing");
        return fail(ReadStatus::Unreadable, "cannot be read: " + Errno());
    }
    if (S_ISDIR(st.st_mode)) return fail(ReadStatus::NotAFile, "is a directory, not a file");
    if (!S_ISREG(st.st_mode)) return fail(ReadStatus::NotAFile, "is not a regular file");
    // O_NONBLOCK: should the path turn into a FIFO between the check and the open, the open
    // does not wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(ReadStatus::Unreadable, "cannot be read: " + Errno());
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(ReadStatus::NotAFile, "is not a regular file");
    }
    std::string text;
    try {
        if (ReadFaulted(path)) {
            if (errno == ENOMEM) throw std::bad_alloc();
            const std::string why = "cannot be read: " + Errno();
            ::close(fd);
            return fail(ReadStatus::Unreadable, why);
        }
        text.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                const std::string why = "cannot be read: " + Errno();
                ::close(fd);
                return fail(ReadStatus::Unreadable, why);
            }
            if (n == 0) break;
            text.append(buf, static_cast<size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        ::close(fd);
        return fail(ReadStatus::Unreadable, "cannot be read: out of memory");
    }
    ::close(fd);
    out = std::move(text);
    return ReadStatus::Ok;
}

bool ReadAll(const std::string& path, std::string& out) {
    return Read(path, out) == ReadStatus::Ok;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::string WriteTarget(const std::string& path) {
    namespace fs = std::filesystem;
    // Follow the chain of links by hand: the last target may be missing (a first save through
    // a link, or a broken file just moved aside), which the library's resolution would not
    // follow. A loop of links is left to the write, which then fails.
    fs::path p(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(p, ec)) return p.string();
        fs::path target = fs::read_symlink(p, ec);
        if (ec) return p.string();
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return path;
}

namespace {
bool WriteAtomicTo(const std::string& path, const std::string& content, std::string* error) {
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

}  // namespace

bool WriteAtomic(const std::string& requested, const std::string& content, std::string* error) {
    bool ok = WriteAtomicTo(WriteTarget(requested), content, error);
    if (!ok) ++g_failedWrites;
    return ok;
}

std::string KeepBroken(const std::string& requested) {
    // Behind a link the file itself is moved aside; the link then leads to the new save.
    const std::string path = WriteTarget(requested);
    // A hard link under the new name fails if that name is taken, so no kept file is ever
    // overwritten, not even by a second copy of the game doing the same.
    for (int i = 1; i < 1000000; ++i) {
        const std::string target = path + (i == 1 ? ".broken" : ".broken-" + std::to_string(i));
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        // No hard links here (some file systems): a rename into a name checked just before.
        if (Exists(target)) continue;
        std::error_code ec;
        std::filesystem::rename(path, target, ec);
        return ec ? std::string() : target;
    }
    return std::string();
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
