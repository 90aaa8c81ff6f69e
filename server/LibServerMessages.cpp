#include "engine/base/HeapReserve.h"
#include "engine/base/NumberText.h"
#include "server/LibInterface.h"
#include "server/LibServer.h"

namespace {

constexpr const char* messageTypeNames[] = {
    "MSGTYPE_NONE", "MSGTYPE_CONTROL",  "MSGTYPE_STATEUPDATE", "MSGTYPE_SET",         "MSGTYPE_SETREPLY",
    "MSGTYPE_GET",  "MSGTYPE_GETREPLY", "MSGTYPE_STATUSQUERY", "MSGTYPE_STATUSREPLY", "MSGTYPE_ERROR",
};

struct TextCatalogue {
    eMsg code;
    const char* title;
    const char* label;
    bool (LibInterface::*getter)(std::vector<std::string>&) const;
};

constexpr TextCatalogue textCatalogues[] = {
    {MSG_MATERIALNAMES, "materialNames", "material", &LibInterface::GetMaterialNames},
    {MSG_MATERIALDESC, "materialDesc", "material", &LibInterface::GetMaterialDescriptions},
    {MSG_APNAMES, "APNames", "AP", &LibInterface::GetAPNames},
    {MSG_APDESC, "APDesc", "AP", &LibInterface::GetAPDescriptions},
    {MSG_ANTNAMES, "ANTNames", "AP", &LibInterface::GetAntennaNames},
    {MSG_ANTDESC, "ANTDesc", "AP", &LibInterface::GetAntennaDescriptions},
};

void Trace(const char* operation, std::string_view step) {
    Log::log(OUTPUT_INFO) << "LibServer::" << operation << "() - " << step << "\n";
}

} // namespace

LibInterface& LibServer::Engine() {
    if (!libInterface) {
        libInterface = std::make_unique<LibInterface>();
        libInterface->SetThreadCount(m_threadCount);
        libInterface->SetFinishedCallback([&wake = m_interruption.endsTurn] { wake.Raise(); });
    }
    return *libInterface;
}

bool LibServer::ProcessMessage(ClientServerMessage& message) {
    Trace("ProcessMessage", "enter");
    const eMsgType type = message.Type();
    if (type >= 0 && type < std::ssize(messageTypeNames))
        Log::log(OUTPUT_INFO) << "msgType = " << messageTypeNames[type] << "\n";

    if (type == MSGTYPE_CONTROL) {
        ProcessControl(message);
    } else if (type == MSGTYPE_SET && message.Code() == MSG_THREADED) {
        message.GetMsg(threaded);
    } else if (type == MSGTYPE_GET) {
        ProcessGet(message.Code());
    } else if (type == MSGTYPE_STATUSQUERY) {
        Trace("ProcessMessage", "got status query");
        CheckState();
    }
    Trace("ProcessMessage", "exit");
    return true;
}

void LibServer::ProcessControl(ClientServerMessage& message) {
    switch (message.Code()) {
    case MSG_DISCONNECT:
        Trace("ProcessMessage", "disconnect");
        StopProcessing();
        DisconnectClient();
        break;
    case MSG_SYSTEM:
        Trace("ProcessMessage", "got system");
        // A message without a system goes the same way, and is answered as a failure.
        pendingSystem = message.TakeSystem();
        // Made ready while the scene is built; a server of one thread has stopped making memory ready already.
        if (pendingSystem)
            PrepareHeapInBackground(std::min(m_heapKept, RunHeapBytes(*pendingSystem)),
                                    std::min(m_threadCount, preparingThreads));
        StartProcessing(threaded);
        break;
    case MSG_STOPPROCESSING:
        Trace("ProcessMessage", "stop processing");
        StopProcessing();
        break;
    case MSG_SHUTDOWN:
        Trace("ProcessMessage", "shutdown");
        shuttingDown = true;
        StopProcessing();
        DisconnectAllClients();
        DisconnectListener();
        StopSim();
        break;
    default:
        break;
    }
}

template <class Entry>
void LibServer::SendCatalogue(eMsg code, const char* title, const char* label,
                              bool (LibInterface::*getter)(std::vector<Entry>&) const) {
    Trace("ProcessMessage", std::string("reply ") + title);
    std::vector<Entry> entries;
    (Engine().*getter)(entries);
    Log::log(OUTPUT_INFO) << label << "Count = " << entries.size() << "\n";
    for ([[maybe_unused]] const Entry& entry : entries) {
        if constexpr (std::is_same_v<Entry, std::string>) {
            Log::log(OUTPUT_INFO) << label << " = " << entry << "\n";
        } else {
            Log::log(OUTPUT_INFO) << label << " = \n";
            Log::log(OUTPUT_INFO) << "\n";
        }
    }
    SendMsg(MSGTYPE_GETREPLY, code, entries);
}

void LibServer::ProcessGet(eMsg code) {
    if (code == MSG_VERSION) {
        Trace("ProcessMessage", "reply version");
        SendMsg(MSGTYPE_GETREPLY, MSG_VERSION, "beta");
    } else if (code == MSG_APDETAILS) {
        SendCatalogue(code, "APDetails", "AP", &LibInterface::GetAPOptions);
    } else if (code == MSG_ANTDETAILS) {
        SendCatalogue(code, "ANTDetails", "AP", &LibInterface::GetAntennaOptions);
    }
    for (const TextCatalogue& catalogue : textCatalogues) {
        if (catalogue.code == code)
            SendCatalogue(code, catalogue.title, catalogue.label, catalogue.getter);
    }
}

bool LibServer::CheckState() {
    Trace("CheckState", "");
    if (!libInterface) {
        Log::log(OUTPUT_INFO) << " ... LibServer::CheckState() - reply MSG_SVR_NOTINIT\n";
        SendMsg(MSGTYPE_STATUSREPLY, MSG_SVR_NOTINIT);
        return false;
    }
    Trace("CheckState", "have lib");
    libInterface->CheckState();
    Trace("CheckState", "checked lib state");
    if (libInterface->StillProcessing()) {
        Log::log(OUTPUT_INFO) << " ... LibServer::CheckState() - reply MSG_SVR_CALCULATING\n";
        SendMsg(MSGTYPE_STATUSREPLY, MSG_SVR_CALCULATING, FormatGeneral(libInterface->UpdateProgress()));
    } else {
        Log::log(OUTPUT_INFO) << " ... LibServer::CheckState() - reply MSG_SVR_READY\n";
        SendMsg(MSGTYPE_STATUSREPLY, MSG_SVR_READY);
    }
    return true;
}

bool LibServer::CheckProcessing() {
    Trace("CheckProcessing", "");
    CheckState();
    Trace("CheckProcessing", processing ? "is processing" : "not processing");
    const bool running = IsProcessing();
    if (processing && running) {
        Trace("CheckProcessing", "still processing");
    } else if (processing) {
        Trace("CheckProcessing", "not anymore");
        processing = false;
        ReportOutcome();
    } else if (running) {
        Trace("CheckProcessing", "is now");
        processing = true;
        SendMsg(MSGTYPE_STATEUPDATE, MSG_UPDATEPROCESSING);
    } else {
        Trace("CheckProcessing", "still not");
    }
    return running;
}

void LibServer::ReportOutcome() {
    if (libInterface && libInterface->UpdateSuccessful()) {
        Log::log(OUTPUT_INFO) << "success, sending result\n";
        SendMsg(MSGTYPE_STATEUPDATE, MSG_UPDATESUCCESS);
        SendMsg(MSGTYPE_CONTROL, MSG_RESULTSYSTEM, libInterface->GetSystem());
    } else {
        Log::log(OUTPUT_INFO) << "failed, sending fail message\n";
        SendMsg(MSGTYPE_STATEUPDATE, MSG_UPDATEFAILED);
    }
    GiveBackMemory();
}

void LibServer::AwaitCalculation() {
    for (Engine().CheckState(); IsProcessing() && !m_interruption.IsRaised(); Engine().CheckState()) {
        m_interruption.endsTurn.Wait();
        m_interruption.endsTurn.Clear();
    }
}

bool LibServer::StartProcessing(bool inBackground) {
    Trace("StartProcessing", inBackground ? "begin threaded" : "begin not threaded");
    Engine().SetSystem(std::make_unique<System_>(pendingSystem.release()));
    // On this thread the calculation would keep an interruption from being seen, so it gets its own in either case.
    const bool started = Engine().BeginUpdate(true, false);
    if (!inBackground)
        AwaitCalculation();
    processing = true;
    CheckState();
    return started;
}

bool LibServer::StopProcessing() {
    if (libInterface)
        libInterface->StopProcessing();
    return true;
}

bool LibServer::StopSim() {
    pendingSystem.reset();
    if (libInterface) {
        libInterface->StopAndWait();
        libInterface->ClearStaticSpace();
        libInterface->ClearResults();
        libInterface.reset();
    }
    return true;
}

bool LibServer::IsProcessing() const {
    return libInterface && libInterface->StillProcessing();
}
