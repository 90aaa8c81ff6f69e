#pragma once

#include "protocol/ClientServerMessage.h"
#include "protocol/FrameConnection.h"
#include "protocol/ServerProcess.h"
#include "protocol/ServerReplies.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

/// The client end of the protocol: one connection to one KestraneServer, and a listener thread that reads it.
/// Any thread may use a client, its callbacks included; only a callback must not destroy it.
class LibClient {
public:
    LibClient();
    /// Stops the listener and closes the connection. The server goes on unless StopServer was called.
    virtual ~LibClient();

    /// One attempt on 127.0.0.1, which may be repeated. Success starts the listener.
    bool ConnectToServer(int port);
    /// False as soon as the server has closed or died.
    bool IsConnected() const;
    /// Leaves the server waiting for its next client.
    bool Disconnect();
    /// Tells the server to end and waits until it has closed the connection, one second at most.
    bool StopServer();

    bool StartListener();
    /// No callback runs after this returns, unless a callback called it.
    bool StopListener();

    /// Runs on the listener thread for every message, before the client itself looks at it. The result system arrives
    /// only this way: take it out of the message.
    void AddReceiveMesageCallback(std::function<void(ClientServerMessage&)> callback);
    /// Runs on the listener thread when the connection ends without this side having asked for it.
    void AddConnectionLostCallback(std::function<void()> callback);

    bool SendRawMessage(const char* text);
    bool SendMsg(eMsgType type, eMsg code);
    /// Frees the system, unless it is held.
    bool SendMsg(eMsgType type, eMsg code, e_System_* system);
    bool SendMsg(eMsgType type, eMsg code, const std::string& text);
    bool SendMsg(eMsgType type, eMsg code, const char* text);
    bool SendMsg(eMsgType type, eMsg code, bool flag);

    /// Starts a calculation. Frees the system, unless it is held, even when sending fails.
    bool SendSystem(e_System_* system);
    /// Asks for a status reply.
    bool GetState();
    bool StopProcessing();
    bool SetDataLocation(const std::string& location);
    bool SetServerThreaded(bool threaded);
    /// Asks for the version and the catalogues; the getters below have them once the replies are in.
    bool RequestResources();

    // A connection lost during a calculation leaves it complete and not successful.
    bool IsProcessing() const { return processing; }
    bool UpdateComplete() const { return complete; }
    bool UpdateSuccessful() const { return successful; }

    std::string GetLibVersion() const;
    std::vector<std::string> GetMaterialNames() const;
    std::vector<std::string> GetMaterialDescriptions() const;
    std::vector<std::string> GetAPNames() const;
    std::vector<std::string> GetAPDescriptions() const;
    std::vector<AccessPointOption> GetAPOptions() const;
    std::vector<std::string> GetAntennaNames() const;
    std::vector<std::string> GetAntennaDescriptions() const;
    std::vector<AntennaOption> GetAntennaOptions() const;
    std::vector<std::string> GetErrorList() const;
    /// A copy, because the listener may change the list at any time.
    std::optional<AccessPointOption> GetAPFromName(const std::string& name) const;
    std::optional<AntennaOption> GetAntennaFromName(const std::string& name) const;

    /// False, with an error line: the server offers no online update.
    bool UpdateOnline();
    /// Whether a server has reported a last error that has not been cleared since.
    bool TestLastError();
    /// Forgets the error log and the last error that the servers have reported.
    bool ClearErrorList();

    /// Starts a server and gives it a moment to listen. A port of zero or less leaves it its default.
    bool StartTheServerProcess(int port, const std::filesystem::path& program = ServerProcess::DefaultProgram());
    /// Ends the servers that this client started.
    bool KillTheServerProcess();

private:
    static void CallCheckConn(LibClient* client);
    void CheckConn();
    bool GetMsg(ClientServerMessage& message);
    bool ProcessMessage(const ClientServerMessage& message);
    void ProcessStateUpdate(eMsg code);
    void ProcessStatusReply(eMsg code);

    bool OnListenerThread() const;
    std::shared_ptr<FrameConnection> Connection() const;
    /// False when `connection` was not, or no longer, the current one.
    bool DropConnection(const std::shared_ptr<FrameConnection>& connection);
    void LoseConnection(const std::shared_ptr<FrameConnection>& connection);
    bool Send(const ClientServerMessage& message);
    bool SendText(std::string_view text);
    template <typename Payload>
    bool SendPayload(eMsgType type, eMsg code, const Payload& payload);
    template <typename Value>
    Value StoredReply(Value ServerReplies::*field, const char* getter, const char* what) const;

    mutable std::mutex mutex; ///< Guards the members down to the next blank line. Never held during a callback.
    std::shared_ptr<FrameConnection> sock; ///< Shared, so that it outlives a send or receive on another thread.
    int serverPort = -1;
    ServerReplies m_replies;
    std::vector<std::function<void(ClientServerMessage&)>> receiveCallbacks;
    std::vector<std::function<void()>> m_lostCallbacks;
    std::vector<std::unique_ptr<ServerProcess>> m_servers;

    std::condition_variable m_dropped;
    std::mutex m_sendMutex;
    std::atomic<bool> processing = false;
    std::atomic<bool> complete = false;
    std::atomic<bool> successful = false;
    std::atomic<bool> listening = false;
    std::atomic<bool> m_leaving = false; ///< This side is ending the connection.
    WakeEvent m_wakeListener;
    std::mutex m_listenerMutex; ///< Guards listenerThread; the listener itself never takes it.
    std::jthread listenerThread;
};
