#include "engine/base/PlainFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_descriptor; }

private:
    int m_descriptor;
};

std::string TooLarge() {
    return "it is larger than " + std::to_string(maxReadFileBytes >> 20) + " MiB";
}

} // namespace

bool ReadPlainFile(const std::string& path, std::string& bytes, std::string& fault) {
    bytes.clear();
    // Without O_NONBLOCK, opening a pipe would wait until something writes to it.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        fault = std::strerror(errno);
        return false;
    }
    struct stat status = {};
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        fault = "it is not a regular file";
        return false;
    }
    if (static_cast<std::size_t>(status.st_size) > maxReadFileBytes) {
        fault = TooLarge();
        return false;
    }
    // The size is a first guess: the file may grow or shrink meanwhile.
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t used = 0;
    while (true) {
        if (used == bytes.size()) {
            if (bytes.size() > maxReadFileBytes) {
                bytes.clear();
                fault = TooLarge();
                return false;
            }
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t count = read(file.Get(), bytes.data() + used, bytes.size() - used);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            fault = std::strerror(errno);
            bytes.clear();
            return false;
        }
        if (count == 0)
            break;
        used += static_cast<std::size_t>(count);
    }
    if (used > maxReadFileBytes) {
        bytes.clear();
        fault = TooLarge();
        return false;
    }
    bytes.resize(used);
    return true;
}
