#pragma once

#include "app/document/plan/CBarriers.h"
#include "app/document/plan/CRadios.h"

#include <QSet>

#include <vector>

enum class SimDetail { Low = 1, Medium = 5, High = 10 };
enum class PathLossModel { NLOS, LOS, Freespace };

struct SimDetailName {
    const char* name;
    SimDetail detail;
};
inline constexpr SimDetailName kSimDetails[] = {
    {"low", SimDetail::Low}, {"medium", SimDetail::Medium}, {"high", SimDetail::High}};

/// Lengths are metres, levels dBm and materials rows of `MaterialTable`.
struct PredictProperties {
    SimDetail simDetail = SimDetail::Medium;
    int legendMin = -95;
    int legendMax = -20;
    int legendThreshold1 = -80;
    int legendThreshold2 = -60;
    int legendTransparency = 50; ///< percent
    int ceilingMaterial = 3;
    double ceilingThickness = 0.15;
    double ceilingHeight = 3; ///< what every percentage refers to
    int floorMaterial = 3;
    double floorThickness = 0.15;
    PathLossModel pathLossModel = PathLossModel::NLOS;
    double exponent = 2.2;
    double samplePointHeight = 1;

    bool operator==(const PredictProperties&) const = default;
};

/// A named set of planned access points.
struct _RadioConfigInfo {
    QString name;

    bool operator==(const _RadioConfigInfo&) const = default;
};

/// A planned access point: radios that share one place.
struct _RadioAPInfo {
    int parentId = -1; ///< its configuration
    QString name;

    bool operator==(const _RadioAPInfo&) const = default;
};

/// What a planner has drawn and set.
struct PredictivePlan {
    PredictProperties properties;

    CBarriers barriers;
    QMap<int, SubBarrierInfo> subBarriers; ///< by the id of the window or door

    QMap<int, _RadioConfigInfo> configs;
    QMap<int, _RadioAPInfo> aps;
    int lastConfigId = -1; ///< a new one takes this plus one
    int lastAPId = -1;
    CRadios radios;
    QSet<int> checkedRadios;

    /// The ids of a wall's windows and doors, rising.
    std::vector<int> SubBarriersOf(int wallId) const;
    /// The lowest id among the access point's radios, or -1.
    int GetFirstRadioOfAP(int apId) const { return radios.FindOtherRadioOfAP(-1, apId).id; }
    int GetRadioCount(int apId) const;
};
