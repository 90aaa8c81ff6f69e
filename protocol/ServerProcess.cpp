#include "protocol/ServerProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <utility>

namespace {

void Collect(pid_t id) {
    while (waitpid(id, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

std::filesystem::path ServerProcess::DefaultProgram() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "KestraneServer";
}

std::unique_ptr<ServerProcess> ServerProcess::Start(const std::filesystem::path& program, int port) {
    std::string path = program;
    std::string portOption = "-p" + std::to_string(port);
    char* const arguments[] = {path.data(), port > 0 ? portOption.data() : nullptr, nullptr};
    pid_t id = 0;
    if (const int error = posix_spawn(&id, path.c_str(), nullptr, nullptr, arguments, environ)) {
        errno = error;
        return nullptr;
    }
    return std::unique_ptr<ServerProcess>(new ServerProcess(id));
}

ServerProcess::~ServerProcess() {
    if (m_id == 0 || waitpid(m_id, nullptr, WNOHANG) != 0) {
        return;
    }
    try {
        std::thread(Collect, m_id).detach();
    } catch (const std::system_error&) {
        // Without a thread to collect it, the ended server stays in the process table until we end.
    }
}

void ServerProcess::Kill() {
    if (const pid_t id = std::exchange(m_id, 0)) {
        kill(id, SIGKILL);
        Collect(id);
    }
}
