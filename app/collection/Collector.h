#pragma once

#include "app/collection/CLanCard.h"
#include "app/document/Geodesy.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

enum class CaptureMode { Off, SinglePoint, Continuous, GPS };
enum class ScanRequest { Idle = 0, Scan = 2, ScanWithGPS = 3 };

/// Scans on a thread of its own. Call it from the thread that made it; its signals arrive there too, and never for a
/// run that has since been stopped. Each run opens the adapter and receiver that the settings name at that time.
class Collector : public QObject {
    Q_OBJECT
public:
    using CardSource = std::function<Status(std::unique_ptr<CLanCard>&)>;

    /// Keeps the signals back for its lifetime, for work that reads the survey while it lets the window handle events.
    /// They follow afterwards, in order.
    class Hold {
    public:
        explicit Hold(Collector& collector) : m_collector(collector) { ++collector.m_holds; }
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Collector& m_collector;
    };

    Collector();
    ~Collector() override;

    /// Lets a scripted source stand in for the adapter from the next run on.
    void SetCardSource(CardSource source, bool deliversSpectrum = false);
    bool HasSpectrum() const { return m_hasSpectrum; }

    /// Starts the thread unless it runs.
    void StartCollector();
    /// Survey millimetres, for the records from now on.
    void SetCollectorPosition(int x, int y);
    /// Idle ends the run at once, also in mid-scan, and drops its undelivered records. Any other request begins a run
    /// at the next pulse: one scan in single-point mode, else scan after scan.
    void SetCollectorScan(ScanRequest request);
    ScanRequest GetCollectorScan() const;
    void SetCollectorMode(CaptureMode mode);
    void PulseCollector();

    /// ScanContent bits.
    int GetCollectorState() const;
    void SetCollectorState(int bits);
    void AddCollectorState(int bits) { SetCollectorState(GetCollectorState() | bits); }
    void RemoveCollectorState(int bits) { SetCollectorState(GetCollectorState() & ~bits); }

    /// Pass the survey's before a GPS run. If it is unset, the first fix becomes the reference of the position.
    void SetCollectorReference(const GpsReference& reference);
    void SetCollectorNorth(int degrees);

signals:
    /// A GPS run sends none while the receiver has no fix.
    void ScanSampled(const _ScanSample& sample);
    /// The run is over and the request is Idle again; the message is for the user.
    void Failed(const QString& message);
    /// One scan of a walk failed and gave no record; the walk goes on.
    void ScanSkipped(const QString& message);
    /// The MissingProperty bits differ from those last reported.
    void MissingPropertiesChanged(int mask);
    /// The survey should store this.
    void GpsReferenceFound(const GpsReference& reference);

private:
    class Run;

    /// What the two threads share.
    struct Orders {
        ScanRequest request = ScanRequest::Idle;
        CaptureMode mode = CaptureMode::Off;
        int content = ContentWiFi;
        QPoint position;
        GpsReference reference;
        CardSource cardSource;
    };

    void Serve(std::stop_token quit);
    Orders CurrentOrders() const;
    void DeliverWaiting();

    mutable std::mutex m_mutex;
    std::condition_variable_any m_pulse;
    Orders m_orders;
    bool m_pulsed = false;
    /// Stands for the current run: stopping it ends the scan and marks its queued records as stale.
    std::stop_source m_run;

    bool m_hasSpectrum = false;
    int m_reportedMissing = 0;
    int m_holds = 0;
    std::deque<std::function<void()>> m_waiting;
    std::jthread m_thread;
};
