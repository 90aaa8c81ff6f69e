#pragma once

#include "app/document/SurveyData.h"

// Proposed positions of access points. The survey map's are `SurveyData::movedMarkers`; a report item keeps its own
// under "MovedAPMarkers", as records "AP index,x,y" joined by "|".

std::vector<_MovedRefAP> ReadMovedMarkers(const QDomElement& reportItem);
void WriteMovedMarkers(const QDomElement& reportItem, const std::vector<_MovedRefAP>& markers);

/// A view that holds a proposed position for some access point.
struct ProposalSource {
    static constexpr int SurveyView = -1;

    QString name;
    int itemId = SurveyView; ///< `CXMarkup::IdOf` the report item
    _MovedRefAP proposal;
};

/// The views with a proposal for the access point, the survey view first and then the report items in order.
std::vector<ProposalSource> GetListOfMovedAPs(const SurveyData& survey, int apIndex, bool includeSurveyView,
                                              int leftOutItemId = -1);

/// Hands every report item's proposal for an access point to another one, or drops them for kNoAP.
void RemoveMovedAPFromRptItems(SurveyData& survey, int apIndex, int newIndex);
