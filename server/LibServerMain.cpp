#include "engine/base/HeapReserve.h"
#include "engine/base/KeptThread.h"
#include "engine/base/NumberText.h"
#include "engine/base/ParvoBase.h"
#include "engine/base/WorkerPool.h"
#include "protocol/UsableCores.h"
#include "server/LibServer.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <thread>

namespace {

enum ExitStatus { ShutDown = 0, Interrupted = 1, CannotListen = -1 };

/// More would only wait for one another, and each costs a stack.
constexpr int maxThreads = 256;

struct Options {
    int port = 12000;
    int threads = UsableCores();
    int outputLevel = OUTPUT_ERROR;
    std::chrono::seconds frameTimeout =
        std::chrono::duration_cast<std::chrono::seconds>(LibServer::defaultFrameTimeout);
    /// Megabytes of memory to have ready ahead of the first calculation; by default what suits the thread count.
    std::optional<int> preparedMb;
    bool help = false;
};

constexpr const char* helpText = "----------------------------------------------------------------------------------:\n"
                                 "valid command line options are:\n"
                                 "-h          : show this help message\n"
                                 "-p<number>  : set the port number to communicate messages to server, \n"
                                 "              eg add -p12001 to communicate on port 12001\n"
                                 "-o          : set the output level of this program\n"
                                 "              eg: -o0 to output nothing\n"
                                 "                  -o1 to output error messages only\n"
                                 "                  -o2 to output errors and warnings\n"
                                 "                  -o3 to output errors, warnings and debug messages \n"
                                 "                  -o4 to output errors, warnings, debug and informative messages \n"
                                 "-l<logfile> : set the name of a file to log output to \n"
                                 "-t<number>  : set the number of threads that each calculation uses, \n"
                                 "              by default as many as the cores this program may use \n"
                                 "-w<seconds> : drop a client whose message has not arrived whole within this time, \n"
                                 "              30 seconds by default \n"
                                 "-m<number>  : set the megabytes of memory to make ready while waiting for work, \n"
                                 "              eg -m0 to make none ready ahead \n";

/// Outlives the server, so that a signal may come at any time.
Interruption leave;

void handler(int) {
    const int interruptedError = errno;
    leave.Raise();
    errno = interruptedError;
}

Options ParseCommandLine(std::span<char*> arguments) {
    Options options;
    for (const std::string_view argument : arguments) {
        if (argument.starts_with("-h")) {
            options.help = true;
        } else if (argument.starts_with("-l")) {
            Log::setLogFile(std::string(argument.substr(2)));
        } else if (argument.starts_with("-o")) {
            options.outputLevel = ParseInt(argument.substr(2));
        } else if (argument.starts_with("-p")) {
            options.port = ParseInt(argument.substr(2));
        } else if (argument.starts_with("-m") && ParseInt(argument.substr(2)) >= 0) {
            options.preparedMb = ParseInt(argument.substr(2));
        } else if (argument.starts_with("-t") && ParseInt(argument.substr(2)) > 0) {
            options.threads = std::min(ParseInt(argument.substr(2)), maxThreads);
        } else if (argument.starts_with("-w") && ParseInt(argument.substr(2)) > 0) {
            options.frameTimeout = std::chrono::seconds(ParseInt(argument.substr(2)));
        } else {
            std::cout << "unknown command line option: " << argument << "\n";
            options.help = true;
        }
    }
    return options;
}

void ServeClient(LibServer& server) {
    while (server.IsConnected() && !leave.IsRaised()) {
        server.CheckState();
        server.CheckProcessing();
        if (server.ReceiveMessage())
            Log::log(OUTPUT_DEBUG) << "server - got message\n";
        Log::Flush();
    }
    Log::log(OUTPUT_DEBUG) << "client gone...\n";
}

ExitStatus Serve(LibServer& server, int port) {
    // Keeps a failure that persists, such as a lack of descriptors, from filling the log.
    constexpr std::chrono::milliseconds pauseAfterFailure{100};
    while (!leave.IsRaised() && !server.IsShuttingDown()) {
        if (!server.IsListening() && !server.ListenForClients(port)) {
            Log::log(OUTPUT_ERROR) << "ListenForClient() on port " << port << " failed\n";
            return CannotListen;
        }
        Log::log(OUTPUT_DEBUG) << "server waiting for client on port " << port << " ...\n";
        Log::Flush();
        if (server.AcceptClient()) {
            Log::log(OUTPUT_DEBUG) << "AcceptClient() success .. have a client\n";
            ServeClient(server);
        } else if (!leave.IsRaised()) {
            Log::log(OUTPUT_ERROR) << "AcceptClient() failed\n";
            std::this_thread::sleep_for(pauseAfterFailure);
        }
    }
    if (leave.IsRaised()) {
        Log::log(OUTPUT_INFO) << "handler() signal handler\n";
        return Interrupted;
    }
    Log::log(OUTPUT_DEBUG) << "done...\n";
    return ShutDown;
}

void go(std::unique_ptr<LibServer> server) {
    constexpr std::chrono::milliseconds timeForPeers{500};
    Log::log(OUTPUT_INFO) << " _____ go() _____ \n";
    server->StopProcessing();
    server->DisconnectAllClients();
    server->DisconnectListener();
    std::this_thread::sleep_for(timeForPeers);
    server.reset();
    // Its thread must not be working on the heap while the program ends.
    EndHeapPreparation();
    Log::Flush();
}

} // namespace

int main(int argc, char* argv[]) {
    ReserveHeapForCalculations();
    std::signal(SIGINT, handler);
    // Whoever reads the console output may go away before the server does.
    std::signal(SIGPIPE, SIG_IGN);

    const Options options = ParseCommandLine({argv + 1, argv + argc});
    if (options.help) {
        std::cout << helpText;
        return ShutDown;
    }
    Log::setPreStr("SERVER");
    Log::setLevel(static_cast<eOutputLevel>(options.outputLevel));
    // The server never prints these two, and filling them would slow every calculation.
    ParvoBase::statusLog_p().Disable();
    ParvoBase::warningLog_p().Disable();
    if (options.outputLevel < OUTPUT_ERROR)
        ParvoBase::errorLog_p().Disable();

    // A prediction of the office at a ray gap of 3 degrees takes some 85 MB of heap, and the planner's medium detail
    // less: what is made ready beyond what a run takes only adds to the server's peak. So a server makes ready while
    // it waits only what the smallest run takes, and the rest, up to this, once its system has come and it knows what
    // that run takes (see RunHeapBytes), while it builds the scene.
    constexpr std::size_t preparedBytes = std::size_t{80} << 20;
    constexpr std::size_t waitingBytes = std::size_t{24} << 20;
    // A server given a single core shares the machine with others, as the planner's servers do when it runs many
    // radios: it touches ahead only until its client's first message comes (see LibServer::ReceiveMessage), so that
    // its calculation has that core to itself, and less, since the planner's runs are smaller and eight servers
    // touching all of it slowed the planner down.
    constexpr std::size_t singleCoreBytes = std::size_t{32} << 20;
    const std::size_t ownBytes = options.preparedMb    ? static_cast<std::size_t>(*options.preparedMb) << 20
                                 : options.threads > 1 ? preparedBytes
                                                       : singleCoreBytes;
    // What the server was told to make ready, it makes ready at once, and so does a server of one core.
    const std::size_t aheadBytes =
        options.preparedMb || options.threads == 1 ? ownBytes : std::min(ownBytes, waitingBytes);
    // Made while nothing else maps memory: made as the calculation starts, its thread waited for the huge pages that
    // were being filled in for it.
    KeptThread::MakeReady();
    if (aheadBytes > 0)
        PrepareHeapInBackground(aheadBytes, std::min(options.threads, LibServer::preparingThreads));
    // The calculations' threads start while the server waits for its client.
    if (options.threads > 1)
        WorkerPool::Keep(std::make_unique<WorkerPool>(options.threads));
    auto server = std::make_unique<LibServer>(leave, options.threads);
    server->SetFrameTimeout(options.frameTimeout);
    server->SetHeapKept(ownBytes);
    const ExitStatus status = Serve(*server, options.port);
    go(std::move(server));
    return status;
}
