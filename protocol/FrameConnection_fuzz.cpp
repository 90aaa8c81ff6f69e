// Feeds every input to the frame reader as the bytes that a peer sends over a connection, and holds the frames it
// delivers to the framing read plainly off the same bytes: a 32-bit length in the machine's byte order and its text,
// lengths of zero or less skipped, one above the limit ending the connection, a frame cut short by the close never
// delivered. The first byte says how many bytes arrive at a time, so that lengths and texts are split at every place.
// Built by the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target FrameConnection_fuzz
//   mkdir -p corpus && build-fuzz/bin/FrameConnection_fuzz corpus protocol/fuzz-seeds/frames \
//         -timeout=1 -rss_limit_mb=2048
//
// The seeds are streams as a client sends them: one message and several in a row, with empty and negative lengths
// between them, one cut short and one that announces more than the limit.

#include "protocol/FrameConnection.h"
#include "protocol/Log.h"

#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace std::chrono_literals;
using Received = FrameConnection::Received;

namespace {

struct Expected {
    std::vector<std::string> frames;
    bool tooLong = false;
};

Expected ReadPlainly(std::string_view stream) {
    Expected expected;
    while (stream.size() >= sizeof(std::int32_t)) {
        std::int32_t length = 0;
        std::memcpy(&length, stream.data(), sizeof length);
        stream.remove_prefix(sizeof length);
        if (length > FrameConnection::maxFrameBytes) {
            expected.tooLong = true;
            break;
        }
        if (length <= 0)
            continue;
        if (stream.size() < std::size_t(length))
            break;
        expected.frames.emplace_back(stream.substr(0, std::size_t(length)));
        stream.remove_prefix(std::size_t(length));
    }
    return expected;
}

/// Takes what has arrived at the socket. False once the connection has ended, when `ended` tells how.
bool Drain(FrameConnection& connection, int socket, std::vector<std::string>& frames, Received& ended) {
    for (int calls = 0; calls < 1 << 16; ++calls) {
        std::string text;
        const Received received = connection.Receive(text, 0ms);
        if (received == Received::Frame) {
            frames.push_back(std::move(text));
            continue;
        }
        if (received != Received::TimedOut) {
            ended = received;
            return false;
        }
        // A long run of empty frames hands control back before all has been read; the rest comes on the next call.
        int waiting = 0;
        if (ioctl(socket, FIONREAD, &waiting) == 0 && waiting > 0)
            continue;
        return true;
    }
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setLevel(OUTPUT_NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = std::size_t(data[0]) + 1;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        __builtin_trap();
    const Descriptor peer(ends[0]);
    FrameConnection connection{Descriptor(ends[1])};

    std::vector<std::string> frames;
    Received ended = Received::Frame;
    bool open = true;
    for (std::size_t at = 0; open && at < stream.size(); at += piece) {
        const std::string_view bytes = stream.substr(at, piece);
        if (send(peer.Number(), bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size()))
            __builtin_trap();
        open = Drain(connection, ends[1], frames, ended);
    }
    if (open) {
        shutdown(peer.Number(), SHUT_WR);
        if (Drain(connection, ends[1], frames, ended))
            __builtin_trap();
    }

    const Expected expected = ReadPlainly(stream);
    if (frames != expected.frames || ended != (expected.tooLong ? Received::TooLong : Received::Closed))
        __builtin_trap();
    return 0;
}
