#include "app/mapview/model/SurveyEdits.h"

#include "app/document/CMapCoords.h"
#include "app/document/MovedMarkers.h"
#include "app/shell/base/XString.h"

#include <ranges>
#include <unordered_set>

namespace {

/// Leaves room for the difference of any two coordinates in an int.
constexpr double MaxCoordinateMm = 1e9;

void ForgetProposals(CZubDoc& survey, int apIndex) {
    if (apIndex == kNoAP)
        return;
    RemoveMovedMarker(survey, apIndex);
    RemoveMovedAPFromRptItems(survey, apIndex, kNoAP);
}

int Rescaled(int lengthMm, float ratio) {
    return TruncateToInt(static_cast<float>(lengthMm) * ratio + 0.5);
}

void Rescale(auto& positioned, float ratio) {
    positioned.x = Rescaled(positioned.x, ratio);
    positioned.y = Rescaled(positioned.y, ratio);
}

void RescaleIfSet(QPoint& point, QPoint centreMm, float ratio) {
    if (point.x() != kUnsetCoordinate && point.y() != kUnsetCoordinate)
        point = RescaledAbout(centreMm, point, ratio);
}

void RescaleReportItem(const QDomElement& item, float ratio) {
    if (std::vector<_MovedRefAP> proposals = ReadMovedMarkers(item); !proposals.empty()) {
        for (_MovedRefAP& proposal : proposals)
            Rescale(proposal, ratio);
        WriteMovedMarkers(item, proposals);
    }
    if (QStringList edges = CXMarkup::GetKeyValue(item, "Viewport").split(','); edges.size() == 4) {
        for (QString& edge : edges)
            edge = QString::number(Rescaled(XString::ToInt(edge), ratio));
        CXMarkup::SetKeyValue(item, "Viewport", edges.join(','));
    }
}

} // namespace

void DeleteDataPoints(CZubDoc& survey, const std::vector<const _DataEntry*>& points) {
    const std::unordered_set<const _DataEntry*> doomed(points.begin(), points.end());
    bool segmentIsEmpty = true;
    survey.entries.remove_if([&](const _DataEntry& entry) {
        if (entry.IsBreak())
            return std::exchange(segmentIsEmpty, true);
        const bool goes = doomed.contains(&entry);
        segmentIsEmpty &= goes;
        return goes;
    });
    survey.RenumberEntries();
    DataPointsMoved(survey);
}

std::vector<const _DataEntry*> AllDataPoints(const SurveyData& survey) {
    std::vector<const _DataEntry*> points;
    for (const _DataEntry& entry : survey.entries) {
        if (!entry.IsBreak())
            points.push_back(&entry);
    }
    return points;
}

std::vector<const _DataEntry*> LastDataSegment(const SurveyData& survey) {
    std::vector<const _DataEntry*> points;
    for (const _DataEntry& entry : survey.entries | std::views::reverse) {
        if (!entry.IsBreak())
            points.push_back(&entry);
        else if (!points.empty())
            break;
    }
    return points;
}

void DataPointsMoved(CZubDoc& survey) {
    survey.RebuildPointIndex();
    survey.RecalcEntries();
    survey.SetModifiedFlag();
}

_RAPEntry* AddAPMarker(CZubDoc& survey, QPoint positionMm) {
    survey.SetModifiedFlag();
    return survey.markers.NewEntry(positionMm.x(), positionMm.y(), kNoAP, QObject::tr("Unnamed AP Marker"),
                                   survey.nextMarkerId++);
}

void DeleteAPMarkers(CZubDoc& survey, const std::vector<const _RAPEntry*>& markers) {
    for (const _RAPEntry* marker : markers) {
        ForgetProposals(survey, marker->apIndex);
        survey.markers.RemoveEntry(marker);
    }
    while (survey.markers.empty() && !survey.movedMarkers.empty())
        ForgetProposals(survey, survey.movedMarkers.front().apIndex);
    survey.SetModifiedFlag();
}

std::vector<const _RAPEntry*> AllAPMarkers(const SurveyData& survey) {
    std::vector<const _RAPEntry*> markers;
    for (const _RAPEntry& marker : survey.markers)
        markers.push_back(&marker);
    return markers;
}

void LinkAPMarker(CZubDoc& survey, _RAPEntry& marker, int apIndex, const QString& customName) {
    const int previous = std::exchange(marker.apIndex, survey.IsAPIndex(apIndex) ? apIndex : kNoAP);
    survey.SetModifiedFlag();
    if (marker.apIndex == kNoAP) {
        marker.name = customName;
        if (marker.id == -1)
            marker.id = survey.nextMarkerId++;
        ForgetProposals(survey, previous);
        return;
    }

    marker.name = survey.accessPoints[apIndex].name;
    for (_RAPEntry& other : survey.markers) {
        if (&other != &marker && other.apIndex == apIndex) {
            other.apIndex = kNoAP;
            ForgetProposals(survey, apIndex);
        }
    }
    if (previous != apIndex && previous != kNoAP) {
        if (_MovedRefAP* proposal = FindProposal(survey, previous))
            proposal->apIndex = apIndex;
        RemoveMovedAPFromRptItems(survey, previous, apIndex);
    }
}

_MovedRefAP* FindProposal(SurveyData& survey, int apIndex) {
    const auto found = std::ranges::find(survey.movedMarkers, apIndex, &_MovedRefAP::apIndex);
    return found == survey.movedMarkers.end() ? nullptr : &*found;
}

void SetProposal(CZubDoc& survey, const _MovedRefAP& proposal) {
    if (_MovedRefAP* existing = FindProposal(survey, proposal.apIndex))
        *existing = proposal;
    else
        survey.movedMarkers.push_back(proposal);
    survey.SetModifiedFlag();
}

void RemoveMovedMarker(CZubDoc& survey, int apIndex) {
    std::erase_if(survey.movedMarkers, [apIndex](const _MovedRefAP& proposal) { return proposal.apIndex == apIndex; });
    survey.SetModifiedFlag();
}

_MovedRefAP ProposalBeside(const _RAPEntry& marker, double markerHalfWidthMm, const MapRect& bounds) {
    const auto offsetBy = [&](QPointF halfWidths) {
        return _MovedRefAP{marker.apIndex, TruncateToInt(marker.x + halfWidths.x() * markerHalfWidthMm),
                           TruncateToInt(marker.y + halfWidths.y() * markerHalfWidthMm)};
    };
    for (const QPointF halfWidths : {QPointF(3, -3), QPointF(-3, -3), QPointF(-3, 3), QPointF(3, 3)}) {
        if (const _MovedRefAP candidate = offsetBy(halfWidths); bounds.Contains(candidate.x, candidate.y))
            return candidate;
    }
    return offsetBy({1.5, -1.5});
}

void ClearSurvey(CZubDoc& survey) {
    DeleteDataPoints(survey, AllDataPoints(survey));
    DeleteAPMarkers(survey, AllAPMarkers(survey));
    survey.accessPoints.clear();
    survey.adapterAPs.clear();
    survey.apPane.apsChecked.clear();
}

void PlaceFloorPlan(_SurveyProps& props, QSize pixels, bool resetOrigin) {
    // A file can hold any scale, and the plan's far edges must stay within reach of an int.
    const auto lengthMm = [&props](int count, double roomMm) {
        return TruncateToInt(std::clamp<double>(static_cast<float>(count) * props.scale, 0, std::max(roomMm, 0.0)));
    };
    if (resetOrigin || !props.IsPlanPlaced())
        props.upperLeft = {0, lengthMm(pixels.height(), MaxCoordinateMm)};
    props.width = lengthMm(pixels.width(), MaxCoordinateMm - props.upperLeft.x());
    props.height = lengthMm(pixels.height(), MaxCoordinateMm + props.upperLeft.y());
}

QPoint RescaleCentre(const _SurveyProps& props, bool movePoints) {
    return movePoints || !props.IsPlanPlaced() ? QPoint() : props.upperLeft;
}

QPoint RescaledAbout(QPoint centreMm, QPoint positionMm, float ratio) {
    const auto along = [ratio](double centre, double position) {
        return TruncateToInt(centre + static_cast<float>(position - centre) * ratio + 0.5);
    };
    return {along(centreMm.x(), positionMm.x()), along(centreMm.y(), positionMm.y())};
}

bool CanRescale(const SurveyData& survey, float mmPerPixel) {
    MapRect reach = survey.props.PlanRect();
    for (const _DataEntry& entry : survey.entries)
        reach.Include(entry.x, entry.y);
    for (const _RAPEntry& marker : survey.markers)
        reach.Include(marker.x, marker.y);
    const double farthest =
        std::max({-double(reach.left), double(reach.top), double(reach.right), -double(reach.bottom)});
    return mmPerPixel > 0 && farthest * mmPerPixel / survey.props.scale < MaxCoordinateMm;
}

void RescaleSurvey(CZubDoc& survey, float mmPerPixel, bool movePoints) {
    _SurveyProps& props = survey.props;
    const float previous = std::exchange(props.scale, mmPerPixel);
    if (previous == 0)
        return;
    const float ratio = mmPerPixel / previous;
    props.width = Rescaled(props.width, ratio);
    props.height = Rescaled(props.height, ratio);
    const QPoint centreMm = RescaleCentre(props, movePoints);
    RescaleIfSet(survey.gps.gpsMapPosition, centreMm, ratio);
    if (movePoints) {
        RescaleIfSet(props.upperLeft, centreMm, ratio);
        for (_DataEntry& entry : survey.entries)
            Rescale(entry, ratio);
        for (_RAPEntry& marker : survey.markers)
            Rescale(marker, ratio);
        for (_MovedRefAP& proposal : survey.movedMarkers)
            Rescale(proposal, ratio);
        for (const QDomElement& item : survey.report.Items())
            RescaleReportItem(item, ratio);
    }
    DataPointsMoved(survey);
}
