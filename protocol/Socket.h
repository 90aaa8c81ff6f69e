#pragma once

#include <chrono>
#include <utility>

// TCP on the loopback address, and nothing else: the protocol has no login. After a failure `errno` tells why.

/// Owns a file descriptor.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int number) : m_number(number) {}
    Descriptor(Descriptor&& other) noexcept : m_number(std::exchange(other.m_number, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(m_number, other.m_number);
        return *this;
    }
    ~Descriptor();

    explicit operator bool() const { return m_number >= 0; }
    int Number() const { return m_number; }
    /// False when the system reports an error; the descriptor is gone either way.
    bool Close();

private:
    int m_number = -1;
};

/// Ends a wait early. It stays raised until it is cleared.
class WakeEvent {
public:
    WakeEvent();

    /// Safe on any thread and in a signal handler.
    void Raise() const;
    void Clear() const;
    /// Until it is raised, or a signal arrives.
    void Wait() const;
    int Number() const { return m_event.Number(); }

private:
    Descriptor m_event;
};

constexpr std::chrono::milliseconds waitForever{-1};

enum class WaitFor { Reading, Writing };
enum class WaitResult { Ready, TimedOut, Woken, Failed };

/// Waits until the socket is ready (which includes closed by the peer), `wake` is raised or the time is up. Signals
/// don't end the wait.
WaitResult WaitForSocket(const Descriptor& socket, WaitFor what, std::chrono::milliseconds timeout,
                         const WakeEvent* wake = nullptr);

struct OpenedSocket {
    Descriptor socket;                ///< Empty after a failure.
    const char* failedCall = nullptr; ///< "socket", "setsockopt", "bind", "listen" or "connect".
};

constexpr int highestPort = 65535;

/// A port outside 1-65535 fails in "bind".
[[nodiscard]] OpenedSocket ListenOnLoopback(int port);
/// Listens on a port of the system's choice, which LocalPort tells.
[[nodiscard]] OpenedSocket ListenOnAnyLoopbackPort();
/// Holds a free port for a server that is yet to start: the system gives it to nobody else while the socket is open,
/// and ListenOnLoopback can still take it.
[[nodiscard]] OpenedSocket ReserveLoopbackPort();
/// One attempt.
[[nodiscard]] OpenedSocket ConnectToLoopback(int port);
/// Waits for the next client. Empty after a failure, and with `errno` EINTR when `wake` was raised.
[[nodiscard]] Descriptor AcceptConnection(const Descriptor& listener, const WakeEvent* wake = nullptr);
/// -1 after a failure.
int LocalPort(const Descriptor& socket);
