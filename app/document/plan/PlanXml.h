#pragma once

#include "app/document/plan/PredictivePlan.h"

#include <optional>

class QXmlStreamWriter;
class XmlInput;

// The survey file and the clipboard hold barriers and radios in the same elements, and read them with the same checks.

/// What a "barrier" or "subBarrier" element holds. The ids are those it was copied with.
struct BarrierRecord {
    _Barrier barrier;
    std::optional<SubBarrierInfo> placement; ///< set for a window or door in a wall
    std::vector<BarrierRecord> subBarriers;
};

struct RadioRecord {
    _RadioInfo radio;
    bool checked = false;
};

struct APRecord {
    int id = -1;
    QString name;
    std::vector<RadioRecord> radios;
};

struct ConfigRecord {
    int id = -1;
    QString name;
    std::vector<APRecord> aps;
};

/// The children of a "predictRadios" element.
struct RadioRecords {
    std::vector<ConfigRecord> configs;
    std::vector<APRecord> aps;
    std::vector<RadioRecord> radios;
};

/// A wall with its openings, or a single opening with its placement; empty for an unknown id.
QString CopyBarriersToXml(const PredictivePlan& plan, int id);
/// Writes each of the three whose id is known, with all it holds.
QString CopyRadiosToXml(const PredictivePlan& plan, int configId, int apId, int radioId);

/// Nothing for a text that is something else, or holds a value that is out of range.
std::optional<BarrierRecord> ReadBarriersFromXml(const QString& xml, double ceilingHeight);
/// Configurations and access points without a name are skipped, with all they hold.
std::optional<RadioRecords> ReadRadiosFromXml(const QString& xml, double ceilingHeight);

/// The survey file's "predict" element.
void WritePlan(QXmlStreamWriter& xml, const PredictivePlan& plan);
void ReadPlan(XmlInput& xml, PredictivePlan& plan);
