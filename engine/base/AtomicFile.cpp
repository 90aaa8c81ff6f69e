#include "engine/base/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Unlike mkstemp this leaves the permissions to the umask.
int CreateBeside(const std::string& path, std::string& temporaryPath) {
    static std::atomic<unsigned> serial = 0;
    while (true) {
        temporaryPath = path + "." + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
        const int file = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
}

bool WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        if (written > 0)
            bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, FileSync sync) {
    return ReplaceFile(path, std::span(&bytes, 1), sync);
}

bool ReplaceFile(const std::string& path, std::span<const std::string_view> pieces, FileSync sync) {
    std::string temporaryPath;
    const int file = CreateBeside(path, temporaryPath);
    if (file < 0)
        return false;
    if (struct stat replaced = {}; stat(path.c_str(), &replaced) == 0)
        fchmod(file, replaced.st_mode & 0777);

    const bool written =
        std::ranges::all_of(pieces, [file](std::string_view bytes) { return WriteAll(file, bytes); }) &&
        (sync == FileSync::Cached || fsync(file) == 0);
    if (close(file) == 0 && written && rename(temporaryPath.c_str(), path.c_str()) == 0)
        return true;
    const int reason = errno;
    unlink(temporaryPath.c_str());
    errno = reason;
    return false;
}
