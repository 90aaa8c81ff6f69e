#pragma once

#include "engine/base/Document.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The envelope only carries these; what their values mean is agreed between its users.
enum eTaskMsgType : std::int32_t {};
enum eMsgContent : std::int32_t {};
enum eMsgDirection : std::int32_t {};
enum eMsgDestination : std::int32_t {};
enum eMsgState : std::int32_t {};

/// The envelope in which a task travels between the processes of a distributed calculation: a fixed header and then
/// the content, which the envelope refers to and never owns.
class CommTask {
public:
    static constexpr std::size_t headerSize = 452;
    static constexpr std::size_t maxAddressLength = 127;

    CommTask();
    virtual ~CommTask() = default;

    /// False, changing nothing, for an address that is too long.
    bool SetClient(std::string_view address, int port) { return m_header.client.Set(address, port); }
    bool SetDispatcher(std::string_view address, int port) { return m_header.dispatcher.Set(address, port); }
    bool SetServer(std::string_view address, int port) { return m_header.server.Set(address, port); }
    void GetClient(std::string& address, int& port) const { m_header.client.Get(address, port); }
    void GetDispatcher(std::string& address, int& port) const { m_header.dispatcher.Get(address, port); }
    void GetServer(std::string& address, int& port) const { m_header.server.Get(address, port); }

    void SetTaskID(int id) { m_header.taskId = id; }
    int GetTaskID() const { return m_header.taskId; }
    void SetTaskTypeContentDirection(eTaskMsgType type, eMsgContent content, eMsgDirection direction);
    void GetTaskTypeContentDirection(eTaskMsgType& type, eMsgContent& content, eMsgDirection& direction) const;
    void SetState(eMsgState state) { m_header.state = state; }
    eMsgState GetState() const { return m_header.state; }
    void SetDest(eMsgDestination destination) { m_header.destination = destination; }
    eMsgDestination GetDest() const { return m_header.destination; }

    void SetContentMessage(std::span<const char> content);
    std::span<const char> GetContentMessage() const { return m_content; }

    std::vector<char> ToFullMessage() const;
    /// The content then lies in the message, which has to outlive its use. False, changing nothing, when the message
    /// is shorter than its header says.
    [[nodiscard]] bool FromFullMessage(std::span<const char> message);

    void TrackCreate() { m_header.timeCreated = Now(); }
    void TrackSend() { m_header.timeSent = Now(); }
    void TrackComplete() { m_header.timeCompleted = Now(); }
    void TrackReceive() { m_header.timeReceived = Now(); }

private:
    struct Endpoint {
        bool Set(std::string_view newAddress, int newPort);
        void Get(std::string& addressOut, int& portOut) const;

        std::array<char, maxAddressLength + 1> address = {};
        std::int32_t port = 0;
    };

    /// Laid out as it is sent, in the host's byte order. Times are seconds since 1970.
    struct Header {
        std::int32_t taskId = -1;
        eTaskMsgType type = {};
        eMsgContent content = {};
        eMsgDirection direction = {};
        eMsgDestination destination = {};
        eMsgState state = {};
        std::int32_t processId = 0;
        std::int32_t reservedFront = -1;
        Endpoint client;
        Endpoint dispatcher = {.port = -1};
        Endpoint server;
        std::uint32_t timeCreated = 0;
        std::uint32_t timeSent = 0;
        std::uint32_t timeCompleted = 0;
        std::uint32_t timeReceived = 0;
        std::int32_t contentLength = 0;
        std::int32_t reservedBack = -1;
    };
    static_assert(sizeof(Header) == headerSize);

    static std::uint32_t Now();

    Header m_header;
    std::span<const char> m_content;
};

/// A task whose content is an XML document.
class SimCalcTask : public Document, public CommTask {
public:
    std::array<int, 4> furtherValues = {0, -1, 0, -1}; ///< For the owner's use.
};

/// Where a transport for the envelopes attaches. Within one process there is nothing to carry.
class CommInterface {
public:
    bool SendMessageA() { return true; }
    bool CheckForMEssage() { return true; }
    bool ReceiveMessage() { return true; }
};
