#pragma once

#include "app/document/CRAP.h"
#include "app/document/CXMarkup.h"
#include "app/document/Geodesy.h"
#include "app/document/Records.h"
#include "app/document/plan/PredictivePlan.h"

#include <QSet>
#include <QStringList>

#include <list>
#include <map>

/// Everything a survey holds, as a plain value: a copy is a snapshot.
struct SurveyData {
    _SurveyProps props;
    QByteArray mapImage; ///< the floor plan, encoded; empty until one is loaded
    GpsReference gps;
    APPaneState apPane;

    std::list<_DataEntry> entries; ///< in recording order; an entry keeps its address until it is removed
    int nextIndex = 0;             ///< for the next data point
    std::vector<_APDetails> accessPoints;
    QStringList adapterNames;
    std::vector<QSet<int>> adapterAPs; ///< per `mergeRun`, the access points heard in it

    CRAP markers;
    int nextMarkerId = 0;
    std::vector<_MovedRefAP> movedMarkers;

    PredictivePlan plan;

    CXMarkup report;
    std::map<QString, QByteArray> reportImages; ///< encoded, by `CZubDoc::GetImageName`

    bool IsAPIndex(int index) const { return index >= 0 && index < std::ssize(accessPoints); }

    /// The index of the access point with that address, added if it is new. A known one takes the radio details just
    /// heard, but keeps its name, and its SSID if that is now hidden.
    int FindOrAddAP(const _APDetails& heard);
    /// kNoAP when the survey has not heard it.
    int FindAP(const QString& mac) const;
    /// The index of the name, added if it is new; 0 for an empty name.
    int FindOrAddAdapter(const QString& name);
    /// Enters the point's measured readings in `adapterAPs`, which grows as needed.
    void NoteHeardAPs(const _DataEntry& entry);
    /// Numbers the data points from 0 again and sets `nextIndex` to their count.
    void RenumberEntries();

    /// The stored text of a report property, or its default.
    QString GetReportProperty(const QString& key) const;
};
