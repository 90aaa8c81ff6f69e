#include "app/predict/run/SimServer.h"

#include "protocol/LibClient.h"
#include "protocol/UsableCores.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

using namespace std::chrono_literals;

namespace {

constexpr auto kConnectInterval = 4ms;
constexpr auto kConnectTimeout = 15s;
constexpr auto kCheckInterval = 5s;
constexpr auto kShutdownTimeout = 2s;
constexpr int kLoaderExitCode = 127; // the dynamic loader's, for a missing library

/// A process that the kernel ends when this program ends, even by a crash.
class DependentProcess : public QProcess {
    void setupChildProcess() override {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != m_parentId)
            _exit(EXIT_FAILURE);
    }

    const pid_t m_parentId = getpid();
};

QString StartErrorText(const QString& reason) {
    return SimServer::tr("The simulation process failed to execute%1. Try re-installing Halvern.").arg(reason);
}

QString ReasonForFailedStart(const QProcess& process) {
    const QFileInfo program(process.program());
    if (!program.exists())
        return SimServer::tr(" (File not found)");
    if (!program.isFile() || !program.isExecutable())
        return SimServer::tr(" (Access denied)");
    if (process.errorString().contains(QString::fromLocal8Bit(std::strerror(ENOMEM))))
        return SimServer::tr(" (Out of memory)");
    return {};
}

} // namespace

ServerOptions ServerOptions::Default() {
    return {QCoreApplication::applicationDirPath() + "/KestraneServer", UsableCores(), {}};
}

SimServer::SimServer(SystemPtr system, QObject* parent)
    : QObject(parent), m_system(std::move(system)), m_process(std::make_unique<DependentProcess>()),
      m_client(std::make_unique<LibClient>()) {
    for (const e_SamplePoint_* point = m_system->samplePoints; point; point = point->next)
        ++m_pointCount;

    m_client->AddReceiveMesageCallback([this](ClientServerMessage& message) { OnClientMessage(message); });
    m_client->AddConnectionLostCallback([this] { PostFailure(GenericErrorText()); });
    connect(&m_connectTimer, &QTimer::timeout, this, &SimServer::TryToConnect);
    connect(&m_checkTimer, &QTimer::timeout, this, &SimServer::CheckConnection);
    connect(m_process.get(), &QProcess::started, this, [this] {
        m_connectDeadline.setRemainingTime(kConnectTimeout);
        m_connectTimer.start(kConnectInterval);
    });
    connect(m_process.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            PostFailure(StartErrorText(ReasonForFailedStart(*m_process)));
    });
    connect(m_process.get(), qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &SimServer::OnProcessEnded);
}

SimServer::~SimServer() {
    Kill();
    m_client->StopListener();
    m_process->waitForFinished();
}

void SimServer::Kill() {
    blockSignals(true);
    m_process->disconnect(this);
    m_process->kill();
}

void SimServer::Start(const ServerOptions& options) {
    m_reservedPort = ReserveLoopbackPort().socket;
    if (!m_reservedPort) {
        PostFailure(GenericErrorText());
        return;
    }
    QStringList arguments{QString("-p%1").arg(LocalPort(m_reservedPort))};
    if (options.threadsEach > 0)
        arguments << QString("-t%1").arg(options.threadsEach);
    if (!options.logFolder.isEmpty())
        arguments << QString("-o%1").arg(OUTPUT_INFO) << "-l" + options.logFolder + "/SimServerLog.txt";
    const QString folder = QFileInfo(options.program).absolutePath();
    Log::log(OUTPUT_INFO) << "Dir " << folder.toStdString() << "\n";

    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setWorkingDirectory(folder);
    m_process->start(options.program, arguments);
}

QString SimServer::GenericErrorText() {
    return tr("An error occurred running the simulation. Try again or contact support.");
}

void SimServer::TryToConnect() {
    if (m_client->ConnectToServer(LocalPort(m_reservedPort))) {
        m_connectTimer.stop();
        m_checkTimer.start(kCheckInterval);
        if (!m_client->SendSystem(m_system.release()))
            PostFailure(tr("An error occurred running the simulation. Try again or contact support.  Error 2."));
    } else if (m_connectDeadline.hasExpired()) {
        m_connectTimer.stop();
        PostFailure(GenericErrorText());
    }
}

void SimServer::CheckConnection() {
    if (!m_answered && !m_client->GetState()) {
        PostFailure(tr("The simulation failed. It is possible that the simulation requires more memory than is "
                       "available. Try using fewer barriers, selecting fewer radios, or selecting a lower Simulation "
                       "Detail. Or email support for assistance."));
    }
}

void SimServer::OnProcessEnded(int exitCode) {
    m_connectTimer.stop();
    if (m_delivered) {
        emit Exited();
    } else if (m_system) {
        // Once connected, the listener has the last word: a result may still be on its way.
        PostFailure(exitCode == kLoaderExitCode ? StartErrorText(tr(" (DLL not found)")) : GenericErrorText());
    }
}

void SimServer::OnClientMessage(ClientServerMessage& message) {
    if (message.TestType(MSGTYPE_CONTROL) && message.TestMsg(MSG_RESULTSYSTEM)) {
        const SystemPtr result = message.TakeSystem();
        std::vector<double> powersDbm;
        for (const e_SamplePoint_* point = result ? result->samplePoints : nullptr; point; point = point->next)
            powersDbm.push_back(point->receivedPower_dBm);
        if (powersDbm.size() == m_pointCount && std::ranges::none_of(powersDbm, [](double p) { return std::isnan(p); }))
            PostResult(std::move(powersDbm));
        else
            PostFailure(GenericErrorText());
    } else if (message.TestType(MSGTYPE_ERROR) ||
               (message.TestType(MSGTYPE_STATEUPDATE) && message.TestMsg(MSG_UPDATEFAILED))) {
        PostFailure(GenericErrorText());
    }
}

void SimServer::PostResult(std::vector<double> powersDbm) {
    if (m_answered.exchange(true))
        return;
    m_client->SendMsg(MSGTYPE_CONTROL, MSG_SHUTDOWN);
    const auto deliver = [this, powersDbm = std::move(powersDbm)] {
        m_delivered = true;
        if (m_process->state() == QProcess::NotRunning)
            QTimer::singleShot(0, this, &SimServer::Exited);
        else
            QTimer::singleShot(kShutdownTimeout, m_process.get(), &QProcess::kill);
        emit SimReady(powersDbm);
    };
    QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
}

void SimServer::PostFailure(const QString& message) {
    if (!m_answered.exchange(true))
        QMetaObject::invokeMethod(
            this, [this, message] { emit Failed(message); }, Qt::QueuedConnection);
}
