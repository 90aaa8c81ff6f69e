#include "protocol/LibClient.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

constexpr auto serverCloseTimeout = 1000ms;
constexpr auto serverStartPause = 100ms;

thread_local const LibClient* clientOfThisListener = nullptr;

constexpr std::pair<eMsg, const char*> statusNames[] = {
    {MSG_SVR_NOTINIT, "MSG_NOTINIT"},         {MSG_SVR_READY, "MSG_READY"},
    {MSG_SVR_CALCULATING, "MSG_CALCULATING"}, {MSG_SVR_CALCSUCCESS, "MSG_CALCSUCCESS"},
    {MSG_SVR_CALCFAILED, "MSG_CALCFAILED"},   {MSG_SVR_CALCERRORS, "MSG_CALCERRORS"},
};

void Trace(const char* operation, const std::string& argument = {}) {
    Log::log(OUTPUT_INFO) << "LibClient::" << operation << "(" << argument << ") - \n";
}

template <typename Option>
std::optional<Option> FindByName(const std::vector<Option>& options, const std::string& name) {
    const auto found = std::ranges::find(options, name, &Option::name);
    return found == options.end() ? std::nullopt : std::optional(*found);
}

} // namespace

LibClient::LibClient() = default;

LibClient::~LibClient() {
    DropConnection(Connection());
    StopListener();
    Log::Flush();
}

bool LibClient::ConnectToServer(int port) {
    Trace("ConnectToServer", std::to_string(port));
    if (IsConnected()) {
        Disconnect();
    }
    OpenedSocket opened = ConnectToLoopback(port);
    if (!opened.socket) {
        const bool noSocket = std::string_view(opened.failedCall) == "socket";
        Log::log(OUTPUT_ERROR) << (noSocket ? "Error : Could not create socket.\n" : "Error : Connect Failed \n");
        return false;
    }
    {
        const std::lock_guard lock(mutex);
        sock = std::make_shared<FrameConnection>(std::move(opened.socket));
        serverPort = port;
        m_leaving = false;
    }
    return StartListener();
}

bool LibClient::IsConnected() const {
    return Connection() != nullptr;
}

bool LibClient::Disconnect() {
    Trace("Disconnect");
    if (const auto connection = Connection()) {
        m_leaving = true;
        SendMsg(MSGTYPE_CONTROL, MSG_DISCONNECT);
        DropConnection(connection);
    } else {
        Log::log(OUTPUT_ERROR) << "LibClient::Disconnect() - not connected\n";
    }
    StopListener();
    Log::log(OUTPUT_INFO) << "LibClient::Disconnect() - success\n";
    return true;
}

bool LibClient::StopServer() {
    Trace("StopServer");
    if (const auto connection = Connection()) {
        m_leaving = true;
        SendMsg(MSGTYPE_CONTROL, MSG_SHUTDOWN);
        connection->ShutdownSending();
        // Only a running listener sees the server close.
        if (listening && !OnListenerThread()) {
            std::unique_lock lock(mutex);
            m_dropped.wait_for(lock, serverCloseTimeout, [&] { return sock != connection; });
        }
        DropConnection(connection);
    } else {
        Log::log(OUTPUT_ERROR) << "LibClient::StopServer() - not connected to server\n";
    }
    StopListener();
    Log::log(OUTPUT_INFO) << "LibClient::StopServer() - success\n";
    return true;
}

std::shared_ptr<FrameConnection> LibClient::Connection() const {
    const std::lock_guard lock(mutex);
    return sock;
}

bool LibClient::DropConnection(const std::shared_ptr<FrameConnection>& connection) {
    const std::lock_guard lock(mutex);
    if (!connection || sock != connection) {
        return false;
    }
    if (processing) {
        ProcessStateUpdate(MSG_UPDATEFAILED);
    }
    sock.reset();
    connection->Shutdown();
    m_dropped.notify_all();
    return true;
}

void LibClient::LoseConnection(const std::shared_ptr<FrameConnection>& connection) {
    const bool expected = m_leaving;
    if (!DropConnection(connection) || expected) {
        return;
    }
    std::unique_lock lock(mutex);
    const auto callbacks = m_lostCallbacks;
    lock.unlock();
    for (const auto& callback : callbacks) {
        callback();
    }
}

bool LibClient::OnListenerThread() const {
    return clientOfThisListener == this;
}

bool LibClient::StartListener() {
    Trace("StartListener");
    if (OnListenerThread()) {
        listening = true;
        return true;
    }
    const std::lock_guard lock(m_listenerMutex);
    listening = false;
    m_wakeListener.Raise();
    listenerThread = {};
    m_wakeListener.Clear();
    listening = true;
    try {
        listenerThread = std::jthread(CallCheckConn, this);
    } catch (const std::system_error&) {
        // Ending the program here would take the user's unsaved work with it.
        Log::log(OUTPUT_ERROR) << "Error - CreateThread() failed.\n";
        listening = false;
        DropConnection(Connection());
        return false;
    }
    return true;
}

bool LibClient::StopListener() {
    Trace("StopListener");
    if (OnListenerThread()) {
        listening = false;
    } else {
        const std::lock_guard lock(m_listenerMutex);
        listening = false;
        m_wakeListener.Raise();
        listenerThread = {};
    }
    Log::log(OUTPUT_INFO) << "LibClient::StopListener() - success\n";
    return true;
}

void LibClient::AddReceiveMesageCallback(std::function<void(ClientServerMessage&)> callback) {
    Trace("AddReceiveMesageCallback");
    const std::lock_guard lock(mutex);
    receiveCallbacks.push_back(std::move(callback));
}

void LibClient::AddConnectionLostCallback(std::function<void()> callback) {
    const std::lock_guard lock(mutex);
    m_lostCallbacks.push_back(std::move(callback));
}

void LibClient::CallCheckConn(LibClient* client) {
    clientOfThisListener = client;
    client->CheckConn();
}

void LibClient::CheckConn() {
    Trace("CheckConn");
    ClientServerMessage message;
    while (listening && IsConnected()) {
        if (GetMsg(message)) {
            ProcessMessage(message);
        }
        Log::Flush();
    }
}

bool LibClient::GetMsg(ClientServerMessage& message) {
    using Received = FrameConnection::Received;
    const auto connection = Connection();
    if (!connection) {
        Log::log(OUTPUT_ERROR) << "LibClient::GetMsg() - but not connected\n";
        return false;
    }
    std::string text;
    const Received received = connection->Receive(text, waitForever, &m_wakeListener);
    if (received == Received::Woken) {
        listening = false;
    }
    if (received == Received::Woken || received == Received::TimedOut) {
        return false;
    }
    if (received != Received::Frame) {
        if (connection->InsideFrame()) {
            Log::log(OUTPUT_DEBUG) << "LibClient::GetMsg() - insufficient chars received\n";
        } else {
            Log::log(OUTPUT_INFO) << "LibClient::GetMsg() - first recv failed\n";
        }
        LoseConnection(connection);
        return false;
    }

    message.Reset();
    message.FromString(std::move(text));
    std::unique_lock lock(mutex);
    message.serverPort = serverPort;
    const auto callbacks = receiveCallbacks;
    lock.unlock();
    for (const auto& callback : callbacks) {
        callback(message);
    }
    return true;
}

bool LibClient::ProcessMessage(const ClientServerMessage& message) {
    Trace("ProcessMessage");
    if (message.TestType(MSGTYPE_CONTROL) && message.TestMsg(MSG_DISCONNECT)) {
        Log::log(OUTPUT_DEBUG) << "LibClient::ProcessMessage() - MSG_DISCONNECT\n";
        Disconnect();
    } else if (message.TestType(MSGTYPE_STATEUPDATE)) {
        ProcessStateUpdate(message.Code());
    } else if (message.TestType(MSGTYPE_GETREPLY)) {
        const std::lock_guard lock(mutex);
        m_replies.Store(message);
    } else if (message.TestType(MSGTYPE_STATUSREPLY)) {
        ProcessStatusReply(message.Code());
    }
    return true;
}

void LibClient::ProcessStateUpdate(eMsg code) {
    if (code == MSG_UPDATEIDLE || code == MSG_UPDATEPROCESSING) {
        complete = false;
        processing = code == MSG_UPDATEPROCESSING;
    } else if (code == MSG_UPDATESUCCESS || code == MSG_UPDATEFAILED) {
        // Whoever sees `complete` must find the outcome already there.
        successful = code == MSG_UPDATESUCCESS;
        processing = false;
        complete = true;
    }
}

void LibClient::ProcessStatusReply(eMsg code) {
    Log::log(OUTPUT_DEBUG) << "LibClient::ProcessMessage() - status reply\n";
    for (const auto& [status, name] : statusNames) {
        if (status == code) {
            Log::log(OUTPUT_DEBUG) << "LibClient::ProcessMessage() - status ... " << name << "\n";
        }
    }
    if (code == MSG_SVR_CALCSUCCESS) {
        Disconnect();
    }
}

bool LibClient::SendRawMessage(const char* text) {
    return SendText(text ? text : "");
}

bool LibClient::SendText(std::string_view text) {
    const auto connection = Connection();
    if (!connection) {
        Log::log(OUTPUT_ERROR) << "LibClient::SendRawMessage() - but not connected\n";
        return false;
    }
    const std::lock_guard lock(m_sendMutex);
    const FrameConnection::Sent sent = connection->Send(text);
    if (sent != FrameConnection::Sent::Whole) {
        Log::log(OUTPUT_ERROR) << "LibClient::SendRawMessage() - "
                               << (sent == FrameConnection::Sent::FailedInLength ? "first" : "second")
                               << " send failed\n";
    }
    return sent == FrameConnection::Sent::Whole;
}

bool LibClient::Send(const ClientServerMessage& message) {
    std::string text;
    message.ToString(text);
    // With its length, which a system's half megabyte need not be searched for.
    return SendText(text);
}

template <typename Payload>
bool LibClient::SendPayload(eMsgType type, eMsg code, const Payload& payload) {
    ClientServerMessage message(type, code);
    message.SetMsg(payload);
    return Send(message);
}

bool LibClient::SendMsg(eMsgType type, eMsg code) {
    return Send(ClientServerMessage(type, code));
}

bool LibClient::SendMsg(eMsgType type, eMsg code, e_System_* system) {
    return SendPayload(type, code, system);
}

bool LibClient::SendMsg(eMsgType type, eMsg code, const std::string& text) {
    return SendPayload(type, code, text);
}

bool LibClient::SendMsg(eMsgType type, eMsg code, const char* text) {
    return SendPayload(type, code, text);
}

bool LibClient::SendMsg(eMsgType type, eMsg code, bool flag) {
    return SendPayload(type, code, flag);
}

bool LibClient::SendSystem(e_System_* system) {
    Trace("SendSystem");
    // Before the send, because the answer can arrive sooner than the send returns.
    complete = false;
    successful = false;
    processing = true;
    if (!SendMsg(MSGTYPE_CONTROL, MSG_SYSTEM, system)) {
        processing = false;
        Log::log(OUTPUT_ERROR) << "LibClient::SendSystem() - failed\n";
        return false;
    }
    return true;
}

bool LibClient::GetState() {
    Trace("GetState");
    return SendMsg(MSGTYPE_STATUSQUERY, MSG_NONE);
}

bool LibClient::StopProcessing() {
    Trace("StopProcessing");
    return SendMsg(MSGTYPE_CONTROL, MSG_STOPPROCESSING);
}

bool LibClient::SetDataLocation(const std::string& location) {
    Trace("SetDataLocation", location);
    return SendMsg(MSGTYPE_SET, MSG_DATALOCATION, location);
}

bool LibClient::SetServerThreaded(bool threaded) {
    Trace("SetServerThreaded", threaded ? "true" : "false");
    return SendMsg(MSGTYPE_SET, MSG_THREADED, threaded);
}

bool LibClient::RequestResources() {
    Trace("RequestResources");
    return std::ranges::all_of(ServerReplies::Codes(), [this](eMsg code) { return SendMsg(MSGTYPE_GET, code); });
}

template <typename Value>
Value LibClient::StoredReply(Value ServerReplies::*field, const char* getter, const char* what) const {
    Trace(getter);
    const std::lock_guard lock(mutex);
    if ((m_replies.*field).empty()) {
        Log::log(OUTPUT_WARNING) << "LibClient::" << getter << "() called with no known " << what << "\n";
    }
    return m_replies.*field;
}

std::string LibClient::GetLibVersion() const {
    return StoredReply(&ServerReplies::libVersion, "GetLibVersion", "libversion");
}

std::vector<std::string> LibClient::GetMaterialNames() const {
    return StoredReply(&ServerReplies::materialNameList, "GetMaterialNames", "material names");
}

std::vector<std::string> LibClient::GetMaterialDescriptions() const {
    return StoredReply(&ServerReplies::materialDescriptionList, "GetMaterialDescriptions",
                       "material descriptions available");
}

std::vector<std::string> LibClient::GetAPNames() const {
    return StoredReply(&ServerReplies::apNameList, "GetAPNames", "AP names");
}

std::vector<std::string> LibClient::GetAPDescriptions() const {
    return StoredReply(&ServerReplies::apDescriptionList, "GetAPDescriptions", "AP descriptions");
}

std::vector<AccessPointOption> LibClient::GetAPOptions() const {
    return StoredReply(&ServerReplies::apOptions, "GetAPOptions", "AP options");
}

std::vector<std::string> LibClient::GetAntennaNames() const {
    return StoredReply(&ServerReplies::antennaNameList, "GetAntennaNames", "antenna names");
}

std::vector<std::string> LibClient::GetAntennaDescriptions() const {
    return StoredReply(&ServerReplies::antennaDescriptionList, "GetAntennaDescriptions", "antenna descriptions");
}

std::vector<AntennaOption> LibClient::GetAntennaOptions() const {
    return StoredReply(&ServerReplies::antennaOptions, "GetAntennaOptions", "antenna options");
}

std::vector<std::string> LibClient::GetErrorList() const {
    const std::lock_guard lock(mutex);
    return m_replies.errorList;
}

std::optional<AccessPointOption> LibClient::GetAPFromName(const std::string& name) const {
    Trace("GetAPFromName");
    const std::lock_guard lock(mutex);
    return FindByName(m_replies.apOptions, name);
}

std::optional<AntennaOption> LibClient::GetAntennaFromName(const std::string& name) const {
    Trace("GetAntennaFromName");
    const std::lock_guard lock(mutex);
    return FindByName(m_replies.antennaOptions, name);
}

bool LibClient::UpdateOnline() {
    // The server has nothing to update itself from, and the protocol no message to ask it with: the caller hears that
    // nothing was done, and the log says why.
    Log::log(OUTPUT_ERROR) << "LibClient::UpdateOnline() - the server offers no online update\n";
    return false;
}

bool LibClient::TestLastError() {
    Trace("TestLastError");
    const std::lock_guard lock(mutex);
    return !m_replies.lastError.empty();
}

bool LibClient::ClearErrorList() {
    Trace("ClearErrorList");
    const std::lock_guard lock(mutex);
    m_replies.errorList.clear();
    m_replies.lastError.clear();
    return true;
}

bool LibClient::StartTheServerProcess(int port, const std::filesystem::path& program) {
    Trace("StartTheServerProcess");
    auto server = ServerProcess::Start(program, port);
    if (!server) {
        Log::log(OUTPUT_ERROR) << "LibClient::StartTheServerProcess() - starting " << program.string()
                               << " failed, child process could not be created\n";
        LogWinError();
        return false;
    }
    {
        const std::lock_guard lock(mutex);
        m_servers.push_back(std::move(server));
    }
    std::this_thread::sleep_for(serverStartPause);
    return true;
}

bool LibClient::KillTheServerProcess() {
    Trace("KillTheServerProcess");
    std::unique_lock lock(mutex);
    const auto servers = std::exchange(m_servers, {});
    lock.unlock();
    for (const auto& server : servers) {
        server->Kill();
    }
    return true;
}
