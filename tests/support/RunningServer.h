#pragma once

#include "protocol/Socket.h"
#include "tests/support/TestEnvironment.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

/// A KestraneServer process on a port of its own, with its console output in a file. It is killed at the end of the
/// scope unless it has ended.
class RunningServer {
public:
    /// Later arguments overrule the port.
    explicit RunningServer(std::vector<std::string> arguments = {}) : m_reservation(ReservePort()) {
        arguments.insert(arguments.begin(), {ProgramFolder() / "KestraneServer", "-p" + std::to_string(Port())});
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, OutputFile().c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        const int error = posix_spawn(&m_id, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (error != 0)
            throw std::runtime_error("cannot start " + arguments[0]);
    }

    ~RunningServer() {
        if (!m_status) {
            Signal(SIGKILL);
            WaitForExit();
        }
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    int Port() const { return LocalPort(m_reservation); }
    void Signal(int number) const { kill(m_id, number); }
    double PeakMb() const { return PeakMemoryMb(std::to_string(m_id)); }
    /// What the process holds now.
    double ResidentMb() const { return ResidentMemoryMb(std::to_string(m_id)); }
    /// How often the process has had the kernel give it a page so far.
    long MinorFaults() const {
        std::ifstream stat("/proc/" + std::to_string(m_id) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        // After the name, which ends in the last parenthesis: the state and six more fields, then the count.
        std::istringstream fields(text.substr(text.rfind(')') + 1));
        std::string field;
        for (int skipped = 0; skipped < 7 && fields >> field; ++skipped) {
        }
        long faults = -1;
        fields >> faults;
        return faults;
    }

    std::string Output() const {
        std::ostringstream text;
        text << std::ifstream(OutputFile()).rdbuf();
        return text.str();
    }

    /// Whether the process has ended, without waiting for it to.
    bool HasEnded() {
        if (int status = 0; !m_status && waitpid(m_id, &status, WNOHANG) == m_id)
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return m_status.has_value();
    }

    /// The exit status, or minus the signal that ended the process.
    int WaitForExit() {
        if (int status = 0; !m_status && waitpid(m_id, &status, 0) == m_id)
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        return m_status.value();
    }

    /// Repeats an attempt to connect until the server listens.
    template <class Attempt>
    void Await(Attempt connect) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!connect(Port())) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the server does not listen: " + Output());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    /// Bound but not listening: the server can share the port, and no test that runs beside this one is given it.
    static Descriptor ReservePort() {
        Descriptor reservation(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        if (bind(reservation.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            setsockopt(reservation.Number(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
            throw std::runtime_error("no free port");
        return reservation;
    }

    std::string OutputFile() const { return m_folder.File("console.txt"); }

    ScratchFolder m_folder;
    Descriptor m_reservation;
    pid_t m_id = 0;
    std::optional<int> m_status;
};
