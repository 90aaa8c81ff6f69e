#pragma once

#include "app/document/Records.h"

/// One network as a scan heard it. The survey gives it its AP index, by address.
struct _APScanInfo {
    _APDetails details;
    int signalDbm = 0;
    int noiseDbm = kNoNoiseDbm;
};

/// One completed scan. A scan that failed gives no record.
struct _ScanSample {
    bool hasGpsPosition = false; ///< x and y come from the receiver, not from the last click
    int content = 0;             ///< ScanContent bits
    int x = 0;
    int y = 0;
    QString associatedMac; ///< empty when not associated
    LinkStats link;
    std::vector<_APScanInfo> accessPoints;
    Sweep sweep24;
    Sweep sweep5;
    QString adapterName;
};

/// Bits for what an adapter does not report.
enum MissingProperty {
    MissingSignal = 0x01,
    MissingMac = 0x02,
    MissingDataRate = 0x04,
    MissingChannel = 0x08,
    MissingSsid = 0x10,
    MissingRoundTrip = 0x20
};
