#include "app/collection/linux/GatewayPing.h"

#include "app/collection/Wait.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStringList>

#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace {

constexpr int kEchoWaitMs = 1000;

quint16 Checksum(const icmphdr& header) {
    std::array<quint16, sizeof header / 2> words;
    std::memcpy(words.data(), &header, sizeof header);
    quint32 sum = 0;
    for (const quint16 word : words)
        sum += word;
    sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<quint16>(~(sum + (sum >> 16)));
}

/// A raw socket gets all ICMP traffic, with its IP header; a datagram socket only the answers to its own echoes.
bool ReceiveReply(int descriptor, bool raw, const icmphdr& request) {
    std::array<unsigned char, 256> packet{};
    const ssize_t size = recv(descriptor, packet.data(), packet.size(), MSG_DONTWAIT);
    const ssize_t start = raw ? (packet[0] & 0x0f) * 4 : 0;
    icmphdr reply;
    if (size < start + static_cast<ssize_t>(sizeof reply))
        return false;
    std::memcpy(&reply, packet.data() + start, sizeof reply);
    return reply.type == ICMP_ECHOREPLY && reply.un.echo.sequence == request.un.echo.sequence &&
           (!raw || reply.un.echo.id == request.un.echo.id);
}

} // namespace

std::optional<quint32> FindGateway(const QString& routeTable, const QString& interfaceName) {
    enum Column { Interface, Destination, Gateway };
    for (const QString& line : routeTable.split('\n')) {
        const QStringList columns = line.simplified().split(' ');
        const quint32 gateway = columns.value(Gateway).toUInt(nullptr, 16);
        if (columns[Interface] == interfaceName && columns.value(Destination) == "00000000" && gateway != 0)
            return gateway;
    }
    return {};
}

std::optional<int> PingMs(quint32 address, const QString& interfaceName, std::stop_token stop) {
    int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    const bool raw = descriptor < 0;
    if (raw)
        descriptor = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (descriptor < 0)
        return {};
    const auto closer = qScopeGuard([descriptor] { close(descriptor); });

    // With a cable plugged in as well, the echo would otherwise take that.
    const QByteArray device = interfaceName.toLocal8Bit();
    setsockopt(descriptor, SOL_SOCKET, SO_BINDTODEVICE, device.constData(), device.size());

    static std::atomic<quint16> sequence;
    icmphdr request{};
    request.type = ICMP_ECHO;
    request.un.echo.id = static_cast<quint16>(getpid());
    request.un.echo.sequence = ++sequence;
    request.checksum = Checksum(request);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = address;

    QElapsedTimer clock;
    clock.start();
    if (sendto(descriptor, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&target), sizeof target) < 0)
        return {};
    while (clock.elapsed() < kEchoWaitMs && !stop.stop_requested()) {
        pollfd readable{descriptor, POLLIN, 0};
        if (poll(&readable, 1, kStopCheckMs) > 0 && ReceiveReply(descriptor, raw, request))
            return static_cast<int>(clock.elapsed()) + 1;
    }
    return kEchoWaitMs;
}
