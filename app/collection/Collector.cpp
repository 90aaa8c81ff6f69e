#include "app/collection/Collector.h"

#include "app/collection/GpsReceiver.h"
#include "app/collection/Wait.h"
#include "app/shell/base/CConfig.h"

#include <QDeadlineTimer>
#include <QEventLoop>

#include <algorithm>

namespace {

/// A busy radio aborts a scan now and then. This many in a row mean that it is gone.
constexpr int kMostFailedScans = 3;
/// Receivers report once a second.
constexpr int kFixWaitMs = 2500;

/// Counters start again with each association; the record has 16 bits for an increase.
int Increase(quint32 now, quint32 before) {
    return now < before ? 0 : static_cast<int>(std::min<quint32>(now - before, 0xffff));
}

int Millimetres(double value) {
    constexpr double kFarthest = 1e9;
    return qRound(std::clamp(value, -kFarthest, kFarthest));
}

} // namespace

/// One run, from the pulse to the last scan. Lives on the collector's thread.
class Collector::Run {
public:
    Run(Collector& collector, std::stop_token stop) : m_collector(collector), m_stop(std::move(stop)) {}

    void Execute() {
        const Status status = Collect();
        if (status)
            return;
        Deliver([message = status.Message()](Collector& collector) {
            collector.SetCollectorScan(ScanRequest::Idle);
            emit collector.Failed(message);
        });
    }

private:
    /// Runs `action` on the collector's own thread, unless the run has been stopped by then.
    void Deliver(std::function<void(Collector&)> action) {
        QMetaObject::invokeMethod(
            &m_collector,
            [&collector = m_collector, stop = m_stop, action] {
                collector.m_waiting.push_back([&collector, stop, action] {
                    if (!stop.stop_requested())
                        action(collector);
                });
                collector.DeliverWaiting();
            },
            Qt::QueuedConnection);
    }

    Status Open(const Orders& orders) {
        const Status status =
            orders.cardSource ? orders.cardSource(m_card) : OpenLanCard(CConfig::GetWirelessInterface(), m_card);
        if (!status)
            return status;
        m_lastLink = m_card->Link();
        return orders.request == ScanRequest::ScanWithGPS ? m_gps.emplace().OpenConfigured() : Status::Ok();
    }

    Status Collect() {
        const Orders orders = m_collector.CurrentOrders();
        if (const Status status = Open(orders); !status)
            return status;
        const bool once = orders.mode == CaptureMode::SinglePoint;

        for (int failures = 0; !m_stop.stop_requested();) {
            _ScanSample sample;
            if (const Status status = Measure(sample); !status) {
                if (once || !m_card->CanRetry() || ++failures == kMostFailedScans)
                    return status;
                Deliver([message = status.Message()](Collector& collector) { emit collector.ScanSkipped(message); });
                continue;
            }
            failures = 0;
            if (const Status status = Locate(sample); !status)
                return status;
            if (m_gps && !sample.hasGpsPosition)
                continue;
            Deliver([sample](Collector& collector) { emit collector.ScanSampled(sample); });
            ReportMissing();
            if (once)
                break;
        }
        return Status::Ok();
    }

    Status Measure(_ScanSample& sample) {
        const int wanted = m_collector.CurrentOrders().content;
        sample.adapterName = m_card->Name();
        if (wanted & ContentSpectrum)
            m_card->ReadSweeps(sample.sweep24, sample.sweep5);
        if (!sample.sweep24.empty() || !sample.sweep5.empty())
            sample.content |= ContentSpectrum;
        // With no sweeps to be had, a point without Wi-Fi readings would hold nothing.
        if (sample.content && !(wanted & ContentWiFi))
            return Status::Ok();

        sample.content |= ContentWiFi;
        MeasureLink(sample);
        return m_card->Scan(m_stop, sample.accessPoints);
    }

    /// Before the scan, which takes the radio off its channel.
    void MeasureLink(_ScanSample& sample) {
        const std::optional<LinkState> link = m_card->Link();
        const std::optional<LinkState> before = std::exchange(m_lastLink, link);
        m_missing = link && link->dataRateMbps > 0 ? 0 : MissingDataRate;
        if (CConfig::GetMeasureRoundTrip()) {
            const std::optional<int> time = link ? m_card->RoundTripMs(m_stop) : std::nullopt;
            sample.link.roundTripMs = time.value_or(0);
            m_missing |= time ? 0 : MissingRoundTrip;
        }
        if (!link)
            return;
        sample.associatedMac = link->mac;
        sample.link.dataRateMbps = link->dataRateMbps;
        if (!before || before->mac != link->mac)
            return;
        sample.link.transmitErrors = Increase(link->transmitErrors, before->transmitErrors);
        sample.link.receiveErrors = Increase(link->receiveErrors, before->receiveErrors);
        sample.link.collisions = Increase(link->collisions, before->collisions);
        sample.link.multipleCollisions = Increase(link->multipleCollisions, before->multipleCollisions);
    }

    void ReportMissing() {
        if (!m_card->IsLive())
            return;
        // The record just sent may end the run, and this must arrive all the same.
        QMetaObject::invokeMethod(
            &m_collector,
            [&collector = m_collector, mask = m_missing] {
                if (std::exchange(collector.m_reportedMissing, mask) != mask)
                    emit collector.MissingPropertiesChanged(mask);
            },
            Qt::QueuedConnection);
    }

    Status Locate(_ScanSample& sample) {
        const Orders orders = m_collector.CurrentOrders();
        sample.x = orders.position.x();
        sample.y = orders.position.y();
        if (!m_gps)
            return Status::Ok();

        std::optional<GeoPoint> fix;
        for (const QDeadlineTimer deadline(kFixWaitMs); !fix && !deadline.hasExpired() && !m_stop.stop_requested();)
            if (const Status status = m_gps->ReadFix(kStopCheckMs, fix); !status)
                return status;
        if (!fix)
            return Status::Ok();

        if (orders.reference.IsSet()) {
            m_reference = orders.reference;
        } else if (!m_reference.IsSet()) {
            m_reference = {*fix, orders.position, orders.reference.mapNorth};
            Deliver([reference = m_reference](Collector& collector) {
                collector.SetCollectorReference(reference);
                emit collector.GpsReferenceFound(reference);
            });
        }
        const QPointF position = m_reference.MapFromGeo(*fix);
        sample.x = Millimetres(position.x());
        sample.y = Millimetres(position.y());
        sample.hasGpsPosition = true;
        return Status::Ok();
    }

    Collector& m_collector;
    std::stop_token m_stop;
    std::unique_ptr<CLanCard> m_card;
    std::optional<GpsReceiver> m_gps;
    GpsReference m_reference;
    std::optional<LinkState> m_lastLink;
    int m_missing = 0;
};

Collector::Collector() = default;

Collector::~Collector() {
    SetCollectorScan(ScanRequest::Idle);
}

void Collector::SetCardSource(CardSource source, bool deliversSpectrum) {
    const std::lock_guard lock(m_mutex);
    m_orders.cardSource = std::move(source);
    m_hasSpectrum = deliversSpectrum;
}

void Collector::StartCollector() {
    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token quit) { Serve(quit); });
}

void Collector::Serve(std::stop_token quit) {
    const QEventLoop neverRun; // gives this thread the event dispatcher that a serial port insists on
    std::unique_lock lock(m_mutex);
    while (m_pulse.wait(lock, quit, [this] { return m_pulsed; })) {
        m_pulsed = false;
        if (m_orders.request == ScanRequest::Idle)
            continue;
        const std::stop_token stop = m_run.get_token();
        lock.unlock();
        Run(*this, stop).Execute();
        lock.lock();
        // A pulse during the run only told it of a new position; one after it was stopped asks for the next run.
        if (!stop.stop_requested() && m_orders.mode != CaptureMode::SinglePoint)
            m_pulsed = false;
    }
}

Collector::Orders Collector::CurrentOrders() const {
    const std::lock_guard lock(m_mutex);
    return m_orders;
}

void Collector::SetCollectorPosition(int x, int y) {
    const std::lock_guard lock(m_mutex);
    m_orders.position = {x, y};
}

void Collector::SetCollectorScan(ScanRequest request) {
    const std::lock_guard lock(m_mutex);
    if (std::exchange(m_orders.request, request) != request)
        std::exchange(m_run, {}).request_stop();
    // The pulse that follows a stop must not start the next run before its mode is set.
    m_pulsed = false;
}

ScanRequest Collector::GetCollectorScan() const {
    return CurrentOrders().request;
}

void Collector::SetCollectorMode(CaptureMode mode) {
    const std::lock_guard lock(m_mutex);
    m_orders.mode = mode;
}

Collector::Hold::~Hold() {
    --m_collector.m_holds;
    QMetaObject::invokeMethod(&m_collector, &Collector::DeliverWaiting, Qt::QueuedConnection);
}

void Collector::DeliverWaiting() {
    while (m_holds == 0 && !m_waiting.empty()) {
        const std::function<void()> deliver = std::move(m_waiting.front());
        m_waiting.pop_front();
        deliver();
    }
}

void Collector::PulseCollector() {
    const std::lock_guard lock(m_mutex);
    m_pulsed = true;
    m_pulse.notify_one();
}

int Collector::GetCollectorState() const {
    return CurrentOrders().content;
}

void Collector::SetCollectorState(int bits) {
    const std::lock_guard lock(m_mutex);
    m_orders.content = bits;
}

void Collector::SetCollectorReference(const GpsReference& reference) {
    const std::lock_guard lock(m_mutex);
    m_orders.reference = reference;
}

void Collector::SetCollectorNorth(int degrees) {
    const std::lock_guard lock(m_mutex);
    m_orders.reference.mapNorth = degrees;
}
