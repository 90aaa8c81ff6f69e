#pragma once

#include <QPoint>
#include <QString>

#include <climits>
#include <cstdint>
#include <vector>

// Positions in a survey are whole millimetres, x to the right and y upwards.

inline constexpr int kUnsetCoordinate = INT_MIN;
inline constexpr int kNoAP = -1;
inline constexpr int kNoNoiseDbm = -100;
/// A data rate that the adapter did not report.
inline constexpr int kUnknownRateMbps = 0;
inline constexpr qint64 kUnknownTime = -1;

/// A rectangle in survey millimetres; top >= bottom.
struct MapRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return top - bottom; }
    bool IsEmpty() const { return right <= left || top <= bottom; }
    /// The edges count as inside.
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
    /// Grows to hold the point.
    void Include(int x, int y) {
        *this = {std::min(left, x), std::max(top, y), std::max(right, x), std::min(bottom, y)};
    }
    bool operator==(const MapRect&) const = default;
};

enum class ChannelWidth { Unknown, Mhz20, Mhz40, Mhz80, Mhz160, Mhz80Plus80 };
enum class Protocol { Unknown, B, G, A, N, AC };
enum class Security { Clear, WEP, WPA, WPA2, Unknown = 99 };

/// One access point. Its place in the survey's list is its AP index; the user sees that plus one, as "AP#n".
struct _APDetails {
    QString ssid;
    QString mac; ///< lower case, with colons
    int channel = 0;
    ChannelWidth width = ChannelWidth::Mhz20;
    int secondaryChannel = 0; ///< of the second segment at 80+80 MHz
    int maxRateMbps = 0;
    Protocol protocol = Protocol::Unknown;
    Security security = Security::Unknown;
    bool infrastructure = true; ///< false: ad hoc
    QString name;               ///< given by the user; may be empty

    bool operator==(const _APDetails&) const = default;
};

/// What one data point holds of one access point.
struct _APStats {
    int apIndex = 0;
    int signalDbm = 0;
    int noiseDbm = kNoNoiseDbm;
    bool derived = false; ///< filled in from neighbouring points, not heard

    bool operator==(const _APStats&) const = default;
};

/// Bits that say what a scan or a data point holds.
enum ScanContent { ContentSpectrum = 1, ContentWiFi = 2 };

/// The association at the time of a scan. The counters are increases since the scan before.
struct LinkStats {
    int dataRateMbps = 0;
    int transmitErrors = 0;
    int receiveErrors = 0;
    int collisions = 0;
    int multipleCollisions = 0;
    int roundTripMs = 0;

    bool operator==(const LinkStats&) const = default;
};

/// Raw spectrum levels, each -2 x dBm; empty when the band was not swept. See Spectrum.h.
using Sweep = std::vector<std::uint8_t>;

enum class EntryType { DataPoint, Break };

/// A data point, or the break that ends a walked segment.
struct _DataEntry {
    int x = 0;
    int y = 0;
    int index = -1; ///< counts the data points from 0; -1 on a break
    EntryType type = EntryType::DataPoint;
    /// False between a scan on a continuous walk and the click that gives it its position. Such an entry is neither
    /// indexed nor saved.
    bool placed = true;
    int content = 0;     ///< ScanContent bits
    int adapterName = 0; ///< index into `adapterNames`, which may be empty when this is 0
    int mergeRun = 0;    ///< index into `adapterAPs`
    qint64 timeMs = kUnknownTime;
    int associatedAP = kNoAP;
    LinkStats link;
    std::vector<_APStats> readings; ///< the derived ones follow the measured ones
    Sweep sweep24;
    Sweep sweep5;

    static _DataEntry Break() {
        _DataEntry entry;
        entry.type = EntryType::Break;
        return entry;
    }
    bool IsBreak() const { return type == EntryType::Break; }
    bool IsPlacedPoint() const { return !IsBreak() && placed; }
    bool HasWiFi() const { return content & ContentWiFi; }
    bool HasSpectrum() const { return content & ContentSpectrum; }
    bool operator==(const _DataEntry&) const = default;
};

/// The position proposed for an access point whose marker was dragged away.
struct _MovedRefAP {
    int apIndex = 0;
    int x = 0;
    int y = 0;

    bool operator==(const _MovedRefAP&) const = default;
};

struct _SurveyProps {
    QString surveyName;
    QString company;
    QString contact;
    QString surveyor;
    QString date = "current"; ///< "YYYY/MM/DD" or "current"
    QString time = "current"; ///< "HH:MM" or "current"
    QString address;
    QString building;
    QString floor;
    QString area;
    QString notes;

    QString imageFilenameOriginal; ///< where the floor plan was loaded from
    float scale = 50;              ///< millimetres per floor-plan pixel
    float scaleDistance = 0;       ///< the length last entered in Set Scale, in millimetres
    int scalePixels = 0;           ///< the pixels that it was entered for
    bool scaleConfirmed = false;   ///< Set Scale has been accepted for this floor plan
    int width = 0;                 ///< of the floor plan, in millimetres
    int height = 0;
    QPoint upperLeft{kUnsetCoordinate, 0};

    bool IsPlanPlaced() const { return upperLeft.x() != kUnsetCoordinate; }
    /// Empty while the plan is not placed.
    MapRect PlanRect() const {
        if (!IsPlanPlaced())
            return {};
        return {upperLeft.x(), upperLeft.y(), upperLeft.x() + width, upperLeft.y() - height};
    }
    bool operator==(const _SurveyProps&) const = default;
};

/// What the access-point pane shows. The pane writes every change here.
struct APPaneState {
    QString apsChecked; ///< an AP filter text; "All" when every AP and no channel is checked
    bool markLocations = false;
    int thresholdLowDbm = -80;
    int thresholdHighDbm = -60;
    int transparency = 128; ///< 0 to 255; despite its name, the heat map's opacity

    bool operator==(const APPaneState&) const = default;
};
