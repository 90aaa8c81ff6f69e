#include "app/reports/ui/ProposalEditor.h"

#include "app/document/CMapCoords.h"
#include "app/document/CZubDoc.h"
#include "app/document/MovedMarkers.h"
#include "app/heatmap/MarkerImages.h"

namespace {

bool IsNear(QPoint point, QPoint centre, int halfSize) {
    return QRect(-halfSize, -halfSize, 2 * halfSize, 2 * halfSize).translated(centre).contains(point);
}

} // namespace

const _RAPEntry* ProposalEditor::HitTestAPMarker(QPoint point) const {
    for (const _RAPEntry& marker : m_survey.markers) {
        if (IsNear(point, m_coords.MapToWindow(marker.x, marker.y), kAPMarkerHalfSize))
            return &marker;
    }
    return nullptr;
}

const _RAPEntry* ProposalEditor::HitTestMovedMarker(QPoint point) const {
    constexpr int halfSize = kAPMarkerHalfSize / 2 + 2;
    const _RAPEntry* hit = nullptr;
    for (const _MovedRefAP& proposal : ReadMovedMarkers(m_item.Element())) {
        const _RAPEntry* marker = proposal.apIndex < 0 ? nullptr : m_survey.markers.FindByAP(proposal.apIndex);
        if (marker && IsNear(point, m_coords.MapToWindow(proposal.x, proposal.y), halfSize))
            hit = marker;
    }
    return hit;
}

bool ProposalEditor::Press(QPoint point) {
    if (const _RAPEntry* marker = HitTestMovedMarker(point); marker && m_draggedAP == kNoAP)
        m_draggedAP = marker->apIndex;
    return m_draggedAP != kNoAP;
}

bool ProposalEditor::Move(QPoint point) {
    if (m_draggedAP == kNoAP)
        return false;
    Set(DraggedTo(point));
    return true;
}

bool ProposalEditor::Drop(QPoint point) {
    if (m_draggedAP == kNoAP)
        return false;
    const _RAPEntry* marker = m_survey.markers.FindByAP(m_draggedAP);
    if (marker && QLineF(point, m_coords.MapToWindow(marker->x, marker->y)).length() < 2 * kAPMarkerHalfSize) {
        std::vector<_MovedRefAP> proposals = ReadMovedMarkers(m_item.Element());
        std::erase_if(proposals, [&](const _MovedRefAP& proposal) { return proposal.apIndex == m_draggedAP; });
        WriteMovedMarkers(m_item.Element(), proposals);
        m_survey.SetModifiedFlag();
    }
    m_draggedAP = kNoAP;
    return true;
}

void ProposalEditor::Propose(int apIndex, QPoint point) {
    m_draggedAP = apIndex;
    Set(DraggedTo(point));
}

void ProposalEditor::Set(const _MovedRefAP& proposal) {
    std::vector<_MovedRefAP> proposals = ReadMovedMarkers(m_item.Element());
    const auto earlier = std::ranges::find(proposals, proposal.apIndex, &_MovedRefAP::apIndex);
    if (earlier == proposals.end())
        proposals.push_back(proposal);
    else
        *earlier = proposal;
    WriteMovedMarkers(m_item.Element(), proposals);
    m_survey.SetModifiedFlag();
}

_MovedRefAP ProposalEditor::DraggedTo(QPoint point) const {
    return {m_draggedAP, m_coords.WindowToMapX(point.x()), m_coords.WindowToMapY(point.y())};
}
