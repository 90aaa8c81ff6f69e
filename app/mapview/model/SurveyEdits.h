#pragma once

#include "app/document/CZubDoc.h"

// The changes that the survey map makes to a survey. Each leaves the numbering, the indexes, the derived readings and
// the report's references consistent, and marks the survey modified.

/// Removes data points in one pass, with the breaks that then close no segment.
void DeleteDataPoints(CZubDoc& survey, const std::vector<const _DataEntry*>& points);
std::vector<const _DataEntry*> AllDataPoints(const SurveyData& survey);
/// The data points collected between the last start and stop.
std::vector<const _DataEntry*> LastDataSegment(const SurveyData& survey);
/// Call after changing the positions of placed entries.
void DataPointsMoved(CZubDoc& survey);

_RAPEntry* AddAPMarker(CZubDoc& survey, QPoint positionMm);
/// Their proposed positions go with them, also those in report items.
void DeleteAPMarkers(CZubDoc& survey, const std::vector<const _RAPEntry*>& markers);
std::vector<const _RAPEntry*> AllAPMarkers(const SurveyData& survey);
/// Links the marker to an access point, which any other marker gives up; or, for kNoAP, gives it `customName`.
void LinkAPMarker(CZubDoc& survey, _RAPEntry& marker, int apIndex, const QString& customName);

/// Null when the survey map has no proposal for the access point.
_MovedRefAP* FindProposal(SurveyData& survey, int apIndex);
void SetProposal(CZubDoc& survey, const _MovedRefAP& proposal);
void RemoveMovedMarker(CZubDoc& survey, int apIndex);
/// A first proposal: diagonally beside the marker, inside `bounds` if possible.
_MovedRefAP ProposalBeside(const _RAPEntry& marker, double markerHalfWidthMm, const MapRect& bounds);

/// Removes the data points, the AP markers and the access points.
void ClearSurvey(CZubDoc& survey);

/// Works out the size of a plan of that many pixels. One without a place yet, or with `resetOrigin`, gets its lower
/// left corner at the origin.
void PlaceFloorPlan(_SurveyProps& props, QSize pixels, bool resetOrigin);

/// The position that a new scale leaves where it is: the plan grows from there.
QPoint RescaleCentre(const _SurveyProps& props, bool movePoints);
/// Where a position has to go to stay on its pixel of the plan.
QPoint RescaledAbout(QPoint centreMm, QPoint positionMm, float ratio);
/// False if the survey would then be too large for its coordinates.
bool CanRescale(const SurveyData& survey, float mmPerPixel);
/// Gives the plan a new scale. With `movePoints` everything stays on its pixel of the plan, else at its millimetres.
/// The GPS reference, which names a spot on the plan, stays on its pixel either way.
void RescaleSurvey(CZubDoc& survey, float mmPerPixel, bool movePoints);
