#include "app/collection/ReplayCard.h"

#include "app/collection/InformationElements.h"
#include "app/collection/Wait.h"

#include <QFile>
#include <QObject>

#include <map>

namespace {

/// Long enough to make a walk look like one, short enough for tests.
constexpr std::chrono::milliseconds kScanTime(200);

using Scans = std::vector<std::vector<_APScanInfo>>;

QStringList SplitCsv(const QString& line) {
    QStringList fields{QString()};
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == '"' && quoted && line.midRef(i + 1).startsWith('"'))
            fields.last() += line[i++];
        else if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ',' && !quoted)
            fields.append(QString());
        else
            fields.last() += line[i];
    }
    return fields;
}

bool ParseRow(const QStringList& fields, std::map<int, std::vector<_APScanInfo>>& scans) {
    enum Column { Scan, Mac, Ssid, Channel, Signal, ColumnCount };
    if (fields.size() != ColumnCount)
        return false;
    bool numbered = false, hasChannel = false, hasSignal = false;
    _APScanInfo network;
    const int scan = fields[Scan].toInt(&numbered);
    network.details.mac = fields[Mac].trimmed().toLower();
    network.details.ssid = SsidText(fields[Ssid].toUtf8());
    network.details.channel = fields[Channel].toInt(&hasChannel);
    network.signalDbm = fields[Signal].toInt(&hasSignal);
    scans[scan].push_back(network);
    return numbered && hasChannel && hasSignal && !network.details.mac.isEmpty();
}

/// How many scans of the recording have been played. Each run opens the adapter anew, so this outlives the adapters.
std::size_t NextScanNumber(const QString& path) {
    static std::mutex mutex;
    static std::map<QString, std::size_t> played;
    const std::lock_guard lock(mutex);
    return played[path]++;
}

class ReplayCard : public CLanCard {
public:
    ReplayCard(QString path, Scans scans) : m_path(std::move(path)), m_scans(std::move(scans)) {}

    QString Name() const override { return kReplayAdapterName; }

    Status Scan(std::stop_token stop, std::vector<_APScanInfo>& heard) override {
        SleepUnlessStopped(stop, kScanTime);
        if (!stop.stop_requested())
            heard = m_scans[NextScanNumber(m_path) % m_scans.size()];
        return Status::Ok();
    }

private:
    QString m_path;
    Scans m_scans;
};

} // namespace

Status OpenReplayCard(const QString& path, std::unique_ptr<CLanCard>& card) {
    const auto refuse = [&path](const QString& fault) {
        return Status::Failure(QObject::tr("The recorded scans in %1 (named by %2) can't be played: %3.")
                                   .arg(path, kReplayVariable, fault));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return refuse(file.errorString());

    std::map<int, std::vector<_APScanInfo>> byNumber;
    // The pointer form, because the QByteArray one stops at the first NUL and would drop the rows after it.
    const QByteArray bytes = file.readAll();
    const QStringList lines = QString::fromUtf8(bytes.constData(), bytes.size()).split('\n');
    for (int row = 0; row < lines.size(); ++row) {
        const bool isHeading = row == 0 && lines[row].startsWith("scan");
        if (!isHeading && !lines[row].trimmed().isEmpty() && !ParseRow(SplitCsv(lines[row]), byNumber))
            return refuse(QObject::tr("line %1 is not \"scan,mac,ssid,channel,signal_dbm\"").arg(row + 1));
    }
    if (byNumber.empty())
        return refuse(QObject::tr("the file holds no scan"));

    Scans scans;
    for (auto& [number, networks] : byNumber)
        scans.push_back(std::move(networks));
    card = std::make_unique<ReplayCard>(path, std::move(scans));
    return Status::Ok();
}
