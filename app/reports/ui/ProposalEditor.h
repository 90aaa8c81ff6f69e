#pragma once

#include "app/document/CRAP.h"
#include "app/reports/model/ReportItem.h"

class CMapCoords;
class CZubDoc;

/// Edits the positions that one report item proposes for AP markers. Points are pixels of its page.
class ProposalEditor {
public:
    ProposalEditor(CZubDoc& survey, ReportItem item, const CMapCoords& coords)
        : m_survey(survey), m_item(std::move(item)), m_coords(coords) {}

    /// The first marker whose own position is at the point; null if there is none.
    const _RAPEntry* HitTestAPMarker(QPoint point) const;
    /// The last marker whose proposed position is at the point; null if there is none.
    const _RAPEntry* HitTestMovedMarker(QPoint point) const;

    // Each says whether it concerned a proposal.
    bool Press(QPoint point);
    bool Move(QPoint point);
    /// A proposal that is dropped on its marker is withdrawn.
    bool Drop(QPoint point);

    /// Starts a proposal that follows the mouse until the next click.
    void Propose(int apIndex, QPoint point);
    void Set(const _MovedRefAP& proposal);

private:
    _MovedRefAP DraggedTo(QPoint point) const;

    CZubDoc& m_survey;
    ReportItem m_item;
    const CMapCoords& m_coords;
    int m_draggedAP = kNoAP;
};
