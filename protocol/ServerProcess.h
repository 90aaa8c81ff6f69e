#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>

/// A KestraneServer that this program started. Dropping the object leaves the server running.
class ServerProcess {
public:
    /// The KestraneServer beside the running program.
    static std::filesystem::path DefaultProgram();
    /// A port of zero or less leaves the server its default. Null after a failure, with `errno` set.
    static std::unique_ptr<ServerProcess> Start(const std::filesystem::path& program, int port);

    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// Ends this process, and no other, and waits until it is gone.
    void Kill();

private:
    explicit ServerProcess(pid_t id) : m_id(id) {}

    pid_t m_id; ///< Zero once the process has been collected.
};
