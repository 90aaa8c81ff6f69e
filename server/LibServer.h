#pragma once

#include "protocol/ClientServerMessage.h"
#include "protocol/FrameConnection.h"
#include "protocol/PlainXml.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class LibInterface;

/// A request from outside to stop serving. Raising it is safe in a signal handler.
class Interruption {
public:
    void Raise() {
        m_raised = true;
        endsEveryWait.Raise();
        endsTurn.Raise();
    }
    bool IsRaised() const { return m_raised; }

    WakeEvent endsEveryWait;
    /// Ends only the wait for a message. The end of a calculation raises it too.
    WakeEvent endsTurn;

private:
    std::atomic<bool> m_raised = false;
};

/// The server end of the protocol: one client at a time, and one calculation. The serve loop calls CheckState,
/// CheckProcessing and ReceiveMessage on every turn, all on one thread.
/// What a prediction of `system` takes of the heap, from the program and the building to the rays that it keeps, on
/// the high side: so much is made ready once the system has come, and no more, so that a small run does not carry the
/// memory of a large one.
std::size_t RunHeapBytes(const e_System_& system);

/// The threads of the calculations, as a crew that prints the long lists of a message in parts at once: the pool of
/// `threadCount` threads that a calculation keeps when it ends, or another if none is kept then.
PrintingCrew CalculationCrew(int threadCount);

class LibServer {
public:
    /// Each calculation runs on `threadCount` threads.
    LibServer(const Interruption& interruption, int threadCount);
    /// Stops a running calculation and waits for its end.
    virtual ~LibServer();

    // Connections

    bool IsListening() const { return static_cast<bool>(listenSocket); }
    bool IsConnected() const { return clientSocket.has_value(); }
    bool IsShuttingDown() const { return shuttingDown; }
    [[nodiscard]] bool ListenForClients(int port);
    /// Waits until a client comes, or an interruption.
    [[nodiscard]] bool AcceptClient();
    bool DisconnectAllClients();
    bool DisconnectClient();
    bool DisconnectListener();

    /// Handles the next message. False when none came within a turn, or a calculation ended first.
    bool ReceiveMessage();
    /// A client whose frame has not come whole this long after its first byte is dropped, and so is one that has not
    /// taken a frame of ours in this time, so that a client that stalls cannot keep the others waiting. Between frames
    /// a client may wait as long as it likes.
    void SetFrameTimeout(std::chrono::milliseconds timeout) { m_frameTimeout = timeout; }
    static constexpr std::chrono::milliseconds defaultFrameTimeout{30'000};
    /// Once a request has been answered and no calculation runs, a process that holds more than heldAfterLargeRequest
    /// gives what its heap has free back to the system, and prepares `bytes` of the heap again for the next
    /// calculation: a large system or frame would otherwise keep its memory until the process ends.
    /// It is also the most that a system's run has made ready ahead once the system has come (see RunHeapBytes).
    void SetHeapKept(std::size_t bytes) { m_heapKept = bytes; }
    /// The most threads that make the heap ready, at start as after a large request.
    static constexpr int preparingThreads = 4;
    /// Over twice what an ordinary prediction holds: the server's peak for the office at 3 degrees is under 100 MB.
    static constexpr std::size_t heldAfterLargeRequest = std::size_t{256} << 20;
    /// After a failure nothing more is sent, and the client is dropped once what it had sent has been handled.
    bool SendReply(std::string_view text);
    bool SendMsg(eMsgType type, eMsg code);
    bool SendMsg(eMsgType type, eMsg code, bool flag);
    bool SendMsg(eMsgType type, eMsg code, const std::string& text);
    bool SendMsg(eMsgType type, eMsg code, const char* text) { return SendMsg(type, code, std::string(text)); }
    bool SendMsg(eMsgType type, eMsg code, const std::vector<std::string>& texts);
    /// Frees the system, unless it is held.
    bool SendMsg(eMsgType type, eMsg code, e_System_* system);
    bool SendMsg(eMsgType type, eMsg code, const std::vector<AccessPointOption>& options);
    bool SendMsg(eMsgType type, eMsg code, const std::vector<AntennaOption>& options);

    // Messages and calculations

    bool ProcessMessage(ClientServerMessage& message);
    /// Sends a status reply. False while the engine has not been needed yet.
    bool CheckState();
    /// Sends a status reply, and the outcome of a calculation that has ended. True while one runs.
    bool CheckProcessing();
    /// Starts on the pending system, in place of any calculation that runs. Unless `inBackground`, it returns when
    /// the calculation has ended, or on an interruption.
    bool StartProcessing(bool inBackground);
    bool StopProcessing();
    /// Releases the engine.
    bool StopSim();
    bool IsProcessing() const;
    bool ProcessingComplete() const { return true; }
    bool SetupSim(bool) { return true; }
    bool SetSystem() { return true; }

private:
    /// `logged` heads the message text in the log, unless it is null.
    bool Send(const ClientServerMessage& message, const char* logged);
    template <class Payload>
    bool SendPayload(eMsgType type, eMsg code, const Payload& payload, const char* logged = nullptr);
    void DropVanishedClient();
    /// Whether the client's current frame has taken longer than it may.
    bool FrameIsOverdue();
    void GiveBackMemory();

    LibInterface& Engine();
    void ProcessControl(ClientServerMessage& message);
    void ProcessGet(eMsg code);
    template <class Entry>
    void SendCatalogue(eMsg code, const char* title, const char* label,
                       bool (LibInterface::*getter)(std::vector<Entry>&) const);
    void AwaitCalculation();
    void ReportOutcome();

    const Interruption& m_interruption;
    Descriptor listenSocket;
    std::optional<FrameConnection> clientSocket;
    bool m_sendFailed = false;
    std::chrono::milliseconds m_frameTimeout = defaultFrameTimeout;
    /// When the first part of the client's current frame was seen.
    std::optional<std::chrono::steady_clock::time_point> m_frameStart;
    SystemPtr pendingSystem;
    std::unique_ptr<LibInterface> libInterface;
    /// A calculation was asked for, and its outcome has not been reported yet.
    bool processing = false;
    bool shuttingDown = false;
    bool threaded = true;
    int m_threadCount;
    std::size_t m_heapKept = std::size_t{128} << 20;
};
