#include "protocol/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>

namespace {

/// A burst of clients waits its turn rather than being turned away: the system takes its own maximum for anything
/// larger.
constexpr int listenBacklog = std::numeric_limits<int>::max();

bool IsPort(int port) {
    return port >= 1 && port <= highestPort;
}

sockaddr_in LoopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

bool Enable(const Descriptor& socket, int level, int option) {
    const int on = 1;
    return setsockopt(socket.Number(), level, option, &on, sizeof on) == 0;
}

/// Room in the kernel for a system or an outcome of a large floor (1,332 walls take 440 KB) to pass at once. A fresh
/// connection otherwise starts with some 64 KB of window and grows it only as the reader drains it, so such a frame
/// crossed in several turns, each waiting for the far end's thread to wake; a run of 1,332 walls spent 0.3 ms a frame
/// so. The system caps the size at its own maximum, and the room is only taken as bytes wait in it.
void AskForRoomForLargeFrames(const Descriptor& socket) {
    constexpr int bytes = 2 << 20;
    setsockopt(socket.Number(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    setsockopt(socket.Number(), SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

OpenedSocket Failure(const char* call, int error) {
    errno = error;
    return {{}, call};
}

OpenedSocket Bind(int port) {
    // Non-blocking, because a connection can be withdrawn between poll and accept.
    Descriptor listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener) {
        return Failure("socket", errno);
    }
    if (!Enable(listener, SOL_SOCKET, SO_REUSEADDR)) {
        return Failure("setsockopt", errno);
    }
    // Before listening: a connection takes its window from the listener as it is accepted.
    AskForRoomForLargeFrames(listener);
    const sockaddr_in address = LoopbackAddress(port);
    if (bind(listener.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return Failure("bind", errno);
    }
    return {std::move(listener)};
}

OpenedSocket Listen(int port) {
    OpenedSocket bound = Bind(port);
    if (bound.socket && listen(bound.socket.Number(), listenBacklog) != 0) {
        return Failure("listen", errno);
    }
    return bound;
}

} // namespace

Descriptor::~Descriptor() {
    const int error = errno;
    Close();
    errno = error;
}

bool Descriptor::Close() {
    return m_number < 0 || close(std::exchange(m_number, -1)) == 0;
}

WakeEvent::WakeEvent() : m_event(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeEvent::Raise() const {
    const int error = errno;
    eventfd_write(m_event.Number(), 1);
    errno = error;
}

void WakeEvent::Clear() const {
    eventfd_t count = 0;
    eventfd_read(m_event.Number(), &count);
}

void WakeEvent::Wait() const {
    pollfd watched{Number(), POLLIN, 0};
    poll(&watched, 1, -1);
}

WaitResult WaitForSocket(const Descriptor& socket, WaitFor what, std::chrono::milliseconds timeout,
                         const WakeEvent* wake) {
    using namespace std::chrono;
    if (!socket) {
        errno = EBADF;
        return WaitResult::Failed;
    }
    const short events = what == WaitFor::Reading ? POLLIN : POLLOUT;
    std::array<pollfd, 2> watched{{{socket.Number(), events, 0}, {wake ? wake->Number() : -1, POLLIN, 0}}};
    const auto deadline = steady_clock::now() + timeout;
    while (true) {
        const auto left = std::max(ceil<milliseconds>(deadline - steady_clock::now()), 0ms);
        const int count = poll(watched.data(), watched.size(), timeout < 0ms ? -1 : static_cast<int>(left.count()));
        if (count > 0) {
            return watched[0].revents != 0 ? WaitResult::Ready : WaitResult::Woken;
        }
        if (count == 0) {
            return WaitResult::TimedOut;
        }
        if (errno != EINTR) {
            return WaitResult::Failed;
        }
    }
}

OpenedSocket ListenOnLoopback(int port) {
    return IsPort(port) ? Listen(port) : Failure("bind", EINVAL);
}

OpenedSocket ListenOnAnyLoopbackPort() {
    return Listen(0);
}

OpenedSocket ReserveLoopbackPort() {
    return Bind(0);
}

OpenedSocket ConnectToLoopback(int port) {
    if (!IsPort(port)) {
        return Failure("connect", EINVAL);
    }
    Descriptor connection(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!connection) {
        return Failure("socket", errno);
    }
    // Before connecting, when the window is agreed.
    AskForRoomForLargeFrames(connection);
    const sockaddr_in address = LoopbackAddress(port);
    if (connect(connection.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return Failure("connect", errno);
    }
    // While nobody listens yet, the system may pick the very port as our end, and TCP then connects us to ourselves.
    if (LocalPort(connection) == port) {
        const linger resetOnClose{1, 0};
        setsockopt(connection.Number(), SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
        return Failure("connect", ECONNREFUSED);
    }
    Enable(connection, IPPROTO_TCP, TCP_NODELAY);
    return {std::move(connection)};
}

Descriptor AcceptConnection(const Descriptor& listener, const WakeEvent* wake) {
    while (true) {
        const WaitResult wait = WaitForSocket(listener, WaitFor::Reading, waitForever, wake);
        if (wait == WaitResult::Woken) {
            errno = EINTR;
        }
        if (wait != WaitResult::Ready) {
            return {};
        }
        Descriptor connection(accept4(listener.Number(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection) {
            Enable(connection, IPPROTO_TCP, TCP_NODELAY);
            return connection;
        }
        if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED) {
            return {};
        }
    }
}

int LocalPort(const Descriptor& socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(socket.Number(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return -1;
    }
    return ntohs(address.sin_port);
}
