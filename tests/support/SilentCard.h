#pragma once

#include "app/collection/Collector.h"

/// An adapter whose scan never ends, so that a test decides by itself when which record arrives.
class SilentCard : public CLanCard {
public:
    static void Install(Collector& collector) {
        collector.SetCardSource([](std::unique_ptr<CLanCard>& card) {
            card = std::make_unique<SilentCard>();
            return Status::Ok();
        });
    }

    QString Name() const override { return "silent"; }

    Status Scan(std::stop_token stop, std::vector<_APScanInfo>&) override {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait(lock, stop, [] { return false; });
        return Status::Ok();
    }
};

/// A scan that hears one network for each signal, always the same ones in the same order.
inline _ScanSample ScanHearing(const std::vector<int>& signalsDbm, QPoint positionMm = {}) {
    _ScanSample sample;
    sample.content = ContentWiFi;
    sample.x = positionMm.x();
    sample.y = positionMm.y();
    sample.adapterName = "wlan0";
    for (int signalDbm : signalsDbm) {
        _APDetails ap;
        ap.ssid = "Net";
        ap.mac = QString("02:00:00:00:00:%1").arg(sample.accessPoints.size(), 2, 16, QChar('0'));
        ap.channel = 6;
        sample.accessPoints.push_back({ap, signalDbm, -92});
    }
    return sample;
}
