#include "protocol/FrameConnection.h"

#include "protocol/Log.h"
#include "protocol/PlainXml.h"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>

using namespace std::chrono;

namespace {

/// Beyond the room claimed as a frame starts (roomAtStart), the buffer grows by what arrives, not by what the peer
/// announces.
constexpr std::size_t pieceBytes = 64 << 10;
/// Room claimed at once for a frame up to this long, so that it arrives without being moved as it grows: claimed
/// room is only written, and so held, as the text arrives.
constexpr std::size_t roomAtStart = 4 << 20;
constexpr std::size_t longFrameBytes = 500;
static_assert(FrameConnection::spareBytes >= PlainAttribute::namePadding);

} // namespace

FrameConnection::FrameConnection(Descriptor socket, Progress progress)
    : m_socket(std::move(socket)), m_progress(progress) {}

FrameConnection::Received FrameConnection::Receive(std::string& text, milliseconds timeout, const WakeEvent* wake) {
    const auto deadline = steady_clock::now() + timeout;
    std::size_t skippedBytes = 0;
    while (true) {
        if (InsideFrame()) {
            if (m_length > maxFrameBytes) {
                Log::log(OUTPUT_ERROR) << "a frame of " << m_length << " bytes exceeds the limit of " << maxFrameBytes
                                       << "; dropping the connection\n";
                return Received::TooLong;
            }
            if (m_length <= 0) {
                m_lengthBytesRead = 0;
                // An endless run of empty frames must not keep the caller from its other work.
                skippedBytes += sizeof m_length;
                if (skippedBytes > pieceBytes) {
                    return Received::TimedOut;
                }
            } else if (m_text.size() == static_cast<std::size_t>(m_length)) {
                m_lengthBytesRead = 0;
                text = std::exchange(m_text, {});
                return Received::Frame;
            }
        }

        const long count = ReadPiece();
        if (count == 0 || (count < 0 && errno == ECONNRESET)) {
            return Received::Closed;
        }
        if (count > 0 || errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN) {
            return Received::Failed;
        }

        const auto left = std::max(ceil<milliseconds>(deadline - steady_clock::now()), 0ms);
        switch (WaitForSocket(m_socket, WaitFor::Reading, timeout < 0ms ? waitForever : left, wake)) {
        case WaitResult::Ready:
            break;
        case WaitResult::TimedOut:
            errno = EAGAIN;
            return Received::TimedOut;
        case WaitResult::Woken:
            errno = EAGAIN;
            return Received::Woken;
        case WaitResult::Failed:
            return Received::Failed;
        }
    }
}

long FrameConnection::ReadPiece() {
    if (!InsideFrame()) {
        char* missing = reinterpret_cast<char*>(&m_length) + m_lengthBytesRead;
        const long count = recv(m_socket.Number(), missing, sizeof m_length - m_lengthBytesRead, MSG_DONTWAIT);
        m_lengthBytesRead += std::max(count, 0L);
        return count;
    }
    const std::size_t total = m_length;
    const std::size_t before = m_text.size();
    if (before == 0)
        m_text.reserve(std::min(total, roomAtStart) + spareBytes);
    m_text.resize(std::min(total, before + pieceBytes));
    const long count = recv(m_socket.Number(), m_text.data() + before, m_text.size() - before, MSG_DONTWAIT);
    m_text.resize(before + std::max(count, 0L));
    if (count > 0 && LogsProgress(total)) {
        Log::log(OUTPUT_INFO) << "received " << count << " remaining " << total - m_text.size() << " total " << total
                              << "\n";
    }
    return count;
}

FrameConnection::Sent FrameConnection::Send(std::string_view text, const WakeEvent* cancel, milliseconds timeout) {
    if (text.size() > static_cast<std::size_t>(maxFrameBytes)) {
        errno = EMSGSIZE;
        return Sent::FailedInLength;
    }
    auto length = static_cast<std::int32_t>(text.size());
    // The length and the text go out as one frame from where they are, rather than from a copy of both: a system of a
    // thousand walls is half a megabyte.
    std::size_t unsent = sizeof length + text.size();
    const auto deadline = steady_clock::now() + timeout;
    while (unsent > 0) {
        const std::size_t textUnsent = std::min(unsent, text.size());
        iovec pieces[2];
        std::size_t pieceCount = 0;
        if (const std::size_t lengthUnsent = unsent - textUnsent; lengthUnsent > 0)
            pieces[pieceCount++] = {reinterpret_cast<char*>(&length) + (sizeof length - lengthUnsent), lengthUnsent};
        if (textUnsent > 0)
            pieces[pieceCount++] = {const_cast<char*>(text.data() + (text.size() - textUnsent)), textUnsent};
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = pieceCount;
        const long count = sendmsg(m_socket.Number(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count >= 0) {
            unsent -= static_cast<std::size_t>(count);
            if (unsent < textUnsent && LogsProgress(text.size())) {
                Log::log(OUTPUT_INFO) << "Sent " << textUnsent - unsent << " remaining " << unsent << " total "
                                      << text.size() << "\n";
            }
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        const auto left = std::max(ceil<milliseconds>(deadline - steady_clock::now()), 0ms);
        const WaitResult wait =
            errno == EAGAIN ? WaitForSocket(m_socket, WaitFor::Writing, timeout < 0ms ? waitForever : left, cancel)
                            : WaitResult::Failed;
        if (wait == WaitResult::TimedOut) {
            errno = ETIMEDOUT;
        }
        if (wait != WaitResult::Ready) {
            return unsent > text.size() ? Sent::FailedInLength : Sent::FailedInText;
        }
    }
    return Sent::Whole;
}

void FrameConnection::ShutdownSending() {
    shutdown(m_socket.Number(), SHUT_WR);
}

void FrameConnection::Shutdown() {
    shutdown(m_socket.Number(), SHUT_RDWR);
}

bool FrameConnection::LogsProgress(std::size_t frameBytes) const {
    return m_progress == Progress::Logged && frameBytes > longFrameBytes;
}
