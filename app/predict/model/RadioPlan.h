#pragma once

#include "app/document/plan/PredictivePlan.h"

#include <compare>

// Questions about the plan's configurations, access points and radios. Lists of ids are rising.

QList<int> RadiosOfAP(const PredictivePlan& plan, int apId);
QList<int> APsOfConfig(const PredictivePlan& plan, int configId);

/// A configuration, an access point or a radio. At most one id is set; none stands for the top level.
struct RadioItemId {
    int configId = -1;
    int apId = -1;
    int radioId = -1;

    bool IsNone() const { return *this == RadioItemId(); }
    auto operator<=>(const RadioItemId&) const = default;
};

/// The radios below the item, or the radio itself.
QList<int> RadiosOf(const PredictivePlan& plan, RadioItemId item);
/// The access point or configuration that the item is or lies in; -1 for none.
int APOf(const PredictivePlan& plan, RadioItemId item);
int ConfigOf(const PredictivePlan& plan, RadioItemId item);
QString NameOf(const PredictivePlan& plan, RadioItemId item);

/// The tick of a group of radios; a group without radios is unticked.
Qt::CheckState CheckStateOf(const PredictivePlan& plan, const QList<int>& radioIds);
/// Whether all radios of the access point are ticked. A radio that joins it is then ticked too.
bool IsAPChecked(const PredictivePlan& plan, int apId);

/// Metres above the floor.
double AntennaHeight(const _RadioInfo& radio, double ceilingHeight);

/// "Radio: Ch 6, 20mW, 2.5dB gain, Dipole"
QString RadioToolTip(const _RadioInfo& radio);

/// A configuration named "Server Logging On", in any spacing and letter case, turns on the logs of a run.
bool IsServerLoggingOn(const PredictivePlan& plan);

/// The item whose marker shows the radio: its access point, or the radio itself if it has none.
RadioItemId MarkerOf(const _RadioInfo& radio);
/// The markers that stand where the given one does, itself included.
std::vector<RadioItemId> FindRadiosAtSpot(const PredictivePlan& plan, RadioItemId marker);
