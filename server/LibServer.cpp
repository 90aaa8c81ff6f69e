#include "server/LibServer.h"

#include "server/LibInterface.h"

#include "engine/base/HeapReserve.h"
#include "engine/base/NumberText.h"
#include "engine/base/WorkerPool.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

using namespace std::chrono_literals;

namespace {

/// How often an idle client gets its status replies.
constexpr std::chrono::milliseconds idleTurn = 120ms;

// A sanitizer keeps a heap of its own, which it does not give back.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define HALVERN_HEAP_GIVEN_BACK

/// What the process holds in memory now.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}
#endif

void LogSocketFailure(eOutputLevel level, const char* line) {
    const int error = errno;
    Log::log(level) << line;
    errno = error;
    LogWinError();
    Log::log(OUTPUT_DEBUG) << "\n";
}

} // namespace

std::size_t RunHeapBytes(const e_System_& system) {
    // As measured for offices of 12 to 12,000 walls at ray gaps of 0.5 to 15 degrees and trace limits of 3 to 8 (the
    // server's peak without memory made ready ahead): the heap of the program and a small building some 12 MB, each
    // wall 12 kB, and the rays of each radio in proportion to how many it sends, which grows nearly twice for each
    // surface more that a ray may meet. In space a radio sends rays over the sphere, in the square of the inverse of
    // the gap; in the plane over a circle.
    constexpr double megabyte = 1 << 20;
    constexpr double programBytes = 14 * megabyte;
    constexpr double wallBytes = 12 * 1024;
    // The rays' part was measured with rays of 256 bytes; at 224 the runs' peaks fell by a tenth of it.
    constexpr double spaceBytesTimesSquareDegrees = 730 * megabyte;
    constexpr double planeBytesTimesDegrees = 13 * megabyte;
    constexpr double growthPerSurface = 1.9;
    constexpr int measuredTraceLimit = 6;

    double walls = 0;
    for (const e_Barrier_* wall = system.barriers; wall; wall = wall->next) {
        for (const e_Vector_* corner = wall->points; corner && corner->next; corner = corner->next)
            ++walls;
    }
    double radios = 0;
    for (const e_AccessPoint_* radio = system.accessPoints; radio; radio = radio->next)
        ++radios;
    // A gap that cannot be traced is refused later; here it only must not make the sum meaningless.
    const double gap = std::isfinite(system.rayGap) && system.rayGap > 0.01 ? system.rayGap : 0.01;
    const double bytesOfRadio =
        system.only2d ? planeBytesTimesDegrees / gap : spaceBytesTimesSquareDegrees / (gap * gap);
    const double growth = std::pow(growthPerSurface, std::clamp(system.traceLimit, 0, 40) - measuredTraceLimit);
    const double bytes = programBytes + walls * wallBytes + radios * bytesOfRadio * growth;
    // Beyond any heap that the server could make ready.
    constexpr double most = double(std::size_t{1} << 40);
    return static_cast<std::size_t>(std::min(bytes, most));
}

PrintingCrew CalculationCrew(int threadCount) {
    return {threadCount, [threadCount](std::size_t parts, const std::function<void(std::size_t)>& work) {
                // Kept again afterwards, also when a part fails.
                const auto keep = [](WorkerPool* pool) { WorkerPool::Keep(std::unique_ptr<WorkerPool>(pool)); };
                const std::unique_ptr<WorkerPool, decltype(keep)> pool(WorkerPool::Reuse(threadCount).release(), keep);
                pool->ForShares(parts, parts, [&work](std::size_t first, std::size_t end, std::size_t) {
                    for (std::size_t part = first; part < end; ++part)
                        work(part);
                });
            }};
}

LibServer::LibServer(const Interruption& interruption, int threadCount)
    : m_interruption(interruption), m_threadCount(threadCount) {}

LibServer::~LibServer() {
    DisconnectAllClients();
    DisconnectListener();
    StopSim();
}

bool LibServer::ListenForClients(int port) {
    Log::log(OUTPUT_INFO) << "LibServer::ListenForClients() - on port " << port << "\n";
    DisconnectListener();
    OpenedSocket opened = ListenOnLoopback(port);
    if (!opened.socket) {
        const char* reason = std::strerror(errno);
        Log::log(OUTPUT_ERROR) << opened.failedCall << "() failed: " << reason << "\n";
        return false;
    }
    listenSocket = std::move(opened.socket);
    return true;
}

bool LibServer::AcceptClient() {
    Log::log(OUTPUT_INFO) << "LibServer::AcceptClient() - \n";
    clientSocket.reset();
    if (!listenSocket) {
        Log::log(OUTPUT_ERROR) << "LibServer::AcceptClient() called but no listener\n";
        return false;
    }
    Descriptor socket = AcceptConnection(listenSocket, &m_interruption.endsEveryWait);
    if (!socket) {
        const char* reason = std::strerror(errno);
        if (!m_interruption.IsRaised())
            Log::log(OUTPUT_ERROR) << "accept() failed: " << reason << "\n";
        return false;
    }
    clientSocket.emplace(std::move(socket), FrameConnection::Progress::Logged);
    m_sendFailed = false;
    m_frameStart.reset();
    Log::log(OUTPUT_INFO) << "have client\n";
    return true;
}

bool LibServer::DisconnectAllClients() {
    Log::log(OUTPUT_INFO) << "LibServer::DisconnectAllClients() - \n";
    return DisconnectClient();
}

bool LibServer::DisconnectClient() {
    Log::log(OUTPUT_INFO) << "LibServer::DisconnectClient() - \n";
    if (!clientSocket)
        return true;
    Log::log(OUTPUT_INFO) << "disconnecting client\n";
    if (!clientSocket->Close())
        LogSocketFailure(OUTPUT_ERROR, "close failed in DisconnectClient()... \n");
    clientSocket.reset();
    return true;
}

bool LibServer::DisconnectListener() {
    Log::log(OUTPUT_INFO) << "LibServer::DisconnectListener() - \n";
    listenSocket = Descriptor();
    return true;
}

void LibServer::DropVanishedClient() {
    DisconnectAllClients();
    // The next client would take the outcome for that of its own system.
    if (libInterface)
        libInterface->StopAndWait();
    processing = false;
}

bool LibServer::ReceiveMessage() {
    using Received = FrameConnection::Received;
    if (!clientSocket)
        return false;

    std::string text;
    const Received received = clientSocket->Receive(text, m_sendFailed ? 0ms : idleTurn, &m_interruption.endsTurn);
    // The client has stopped waiting: a server of one thread receives, builds and calculates on its own.
    if (m_threadCount == 1 && (received == Received::Frame || clientSocket->InsideFrame()))
        EndHeapPreparation();
    if (received == Received::Frame) {
        m_frameStart.reset();
        bool processed = false;
        {
            ClientServerMessage message;
            message.FromString(std::move(text));
            processed = ProcessMessage(message);
        }
        GiveBackMemory();
        return processed;
    }

    const bool betweenFrames = !clientSocket->InsideFrame();
    if (betweenFrames && (received == Received::TimedOut || received == Received::Failed))
        LogSocketFailure(OUTPUT_DEBUG, "first recv() failed in ReceiveMessage() \n");
    else if (received == Received::Failed)
        LogSocketFailure(OUTPUT_ERROR, "second recv() failed in ReceiveMessage() \n");

    if (received == Received::Woken)
        m_interruption.endsTurn.Clear();
    else if (received != Received::TimedOut || m_sendFailed || FrameIsOverdue())
        DropVanishedClient();
    return false;
}

bool LibServer::FrameIsOverdue() {
    using namespace std::chrono;
    if (!clientSocket->HasPartOfFrame())
        return false;
    const steady_clock::time_point now = steady_clock::now();
    if (!m_frameStart)
        m_frameStart = now;
    if (now - *m_frameStart <= m_frameTimeout)
        return false;
    Log::log(OUTPUT_ERROR) << "a frame of the client has not come whole within "
                           << FormatGeneral(duration<double>(m_frameTimeout).count()) << " s; dropping the client\n";
    return true;
}

void LibServer::GiveBackMemory() {
#ifdef HALVERN_HEAP_GIVEN_BACK
    // While a calculation runs, what is free now it may need in a moment.
    if (IsProcessing() || ResidentBytes() <= heldAfterLargeRequest)
        return;
    constexpr std::size_t megabyte = 1 << 20;
    const std::size_t before = ResidentBytes();
    malloc_trim(0);
    PrepareHeap(m_heapKept, std::min(m_threadCount, preparingThreads));
    Log::log(OUTPUT_DEBUG) << "gave " << (before - std::min(before, ResidentBytes())) / megabyte
                           << " MB of memory back to the system\n";
#endif
}

bool LibServer::SendReply(std::string_view text) {
    Log::log(OUTPUT_INFO) << "LibServer::SendReply() - \n";
    if (!clientSocket || m_sendFailed)
        return false;
    // A client that stops reading would otherwise hold the server once the socket's buffers are full.
    const FrameConnection::Sent sent = clientSocket->Send(text, &m_interruption.endsEveryWait, m_frameTimeout);
    if (sent == FrameConnection::Sent::Whole)
        return true;
    m_sendFailed = true;
    LogSocketFailure(OUTPUT_ERROR, sent == FrameConnection::Sent::FailedInLength
                                       ? "first send failed in SendReply() \n"
                                       : "second send() failed in SendReply() \n");
    return false;
}

bool LibServer::Send(const ClientServerMessage& message, const char* logged) {
    std::string text;
    if (m_threadCount > 1) {
        // A calculation gives its pool back before its outcome is sent, and only the outcome carries lists long
        // enough to be printed in parts.
        const PrintingCrew crew = CalculationCrew(m_threadCount);
        message.ToString(text, &crew);
    } else {
        message.ToString(text);
    }
    if (logged)
        Log::log(OUTPUT_INFO) << "server sending " << logged << ": \n" << text << " \n";
    return SendReply(text);
}

template <class Payload>
bool LibServer::SendPayload(eMsgType type, eMsg code, const Payload& payload, const char* logged) {
    ClientServerMessage message(type, code);
    message.SetMsg(payload);
    return Send(message, logged);
}

bool LibServer::SendMsg(eMsgType type, eMsg code) {
    return Send(ClientServerMessage(type, code), "msg");
}

bool LibServer::SendMsg(eMsgType type, eMsg code, bool flag) {
    return SendPayload(type, code, flag);
}

bool LibServer::SendMsg(eMsgType type, eMsg code, const std::string& text) {
    Log::log(OUTPUT_INFO) << "server sending msg: \n" << text << " \n";
    return SendPayload(type, code, text);
}

bool LibServer::SendMsg(eMsgType type, eMsg code, const std::vector<std::string>& texts) {
    return SendPayload(type, code, texts);
}

bool LibServer::SendMsg(eMsgType type, eMsg code, e_System_* system) {
    return SendPayload(type, code, system, "system");
}

bool LibServer::SendMsg(eMsgType type, eMsg code, const std::vector<AccessPointOption>& options) {
    return SendPayload(type, code, options, "access point options");
}

bool LibServer::SendMsg(eMsgType type, eMsg code, const std::vector<AntennaOption>& options) {
    return SendPayload(type, code, options, "antenna options");
}
