#pragma once

#include "protocol/Socket.h"

#include <cstdint>
#include <string>
#include <string_view>

/// Moves texts over a connected socket as frames: a 32-bit length in the machine's byte order, then the bytes.
/// One thread may send while another receives. After a failure `errno` tells why.
class FrameConnection {
public:
    static constexpr std::int32_t maxFrameBytes = 256 << 20;
    /// Room left after the text of a frame, so that a reader that ends the text with characters of its own can read it
    /// where it arrived.
    static constexpr std::size_t spareBytes = 64;

    enum class Received {
        Frame,    ///< `text` holds a whole frame.
        TimedOut, ///< What has arrived of a frame is kept for the next call.
        Woken,    ///< Likewise.
        Closed,   ///< The peer is gone, and every whole frame it sent has been delivered.
        Failed,   ///< The connection is of no more use.
        TooLong,  ///< Likewise: a length above maxFrameBytes. The error line has been written.
    };

    enum class Sent { Whole, FailedInLength, FailedInText };

    /// Whether long frames report each piece in the log.
    enum class Progress { Silent, Logged };

    explicit FrameConnection(Descriptor socket, Progress progress = Progress::Silent);

    /// Delivers the next whole frame, waiting at most `timeout` in all. Lengths of zero or less are skipped. A timeout
    /// of zero takes only what has already arrived, which still works after a send has failed.
    [[nodiscard]] Received Receive(std::string& text, std::chrono::milliseconds timeout,
                                   const WakeEvent* wake = nullptr);
    /// Whether a frame's length has arrived but not all of its text.
    bool InsideFrame() const { return m_lengthBytesRead == sizeof m_length; }
    /// Whether some of a frame has arrived, if only a byte of its length, but not all of it.
    bool HasPartOfFrame() const { return m_lengthBytesRead > 0; }

    /// Waits while the peer doesn't read, until `cancel` is raised or the whole frame has taken `timeout`; `errno` is
    /// then ETIMEDOUT.
    [[nodiscard]] Sent Send(std::string_view text, const WakeEvent* cancel = nullptr,
                            std::chrono::milliseconds timeout = waitForever);

    /// Tells the peer that no more frames follow; its own still arrive.
    void ShutdownSending();
    /// Ends both directions, and with them any wait of another thread.
    void Shutdown();
    bool Close() { return m_socket.Close(); }

private:
    /// One recv of what the current frame still lacks, with its result.
    long ReadPiece();
    bool LogsProgress(std::size_t frameBytes) const;

    Descriptor m_socket;
    Progress m_progress;
    std::int32_t m_length = 0;
    std::size_t m_lengthBytesRead = 0;
    std::string m_text;
};
