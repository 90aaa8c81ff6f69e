#pragma once

#include "app/heatmap/APLocation.h"
#include "app/mapview/scene/MapItems.h"

#include <map>
#include <memory>

class CZubDoc;

/// The items that stand for access points: their markers, proposed positions with arrows, and estimated locations.
class APMarkerLayer : public QObject {
    Q_OBJECT

public:
    APMarkerLayer(CZubDoc& survey, QGraphicsScene& scene);

    void Clear();
    /// Makes the markers and proposals agree with the survey. Needed as soon as a marker was removed.
    void Sync();
    void SetAPLocations(const std::vector<_APLocation>& locations);
    /// Lights up the marker of an access point; none for kNoAP.
    void Highlight(int apIndex);
    void SetAppearance(const MarkerAppearance& appearance);
    void SetShown(bool markers, bool locations);

    /// Each is null when there is no such item.
    APMarkerItem* MarkerItemOf(const _RAPEntry* entry) const;
    RefAPMarkerItem* ProposalItem(int apIndex) const;
    const ProposalArrow* ArrowItem(int apIndex) const;
    const MarkerItem* LocationItem(int apIndex) const;
    void IncludePositions(std::optional<QRectF>& bounds) const;

signals:
    /// A marker is being dragged, and its entry has the new position.
    void MarkerMoved(const _RAPEntry& entry);
    /// A proposal was dragged to a new position, or withdrawn by dropping it on its marker.
    void ProposalChanged();

private:
    struct Proposal {
        std::unique_ptr<RefAPMarkerItem> marker;
        std::unique_ptr<ProposalArrow> arrow;
    };

    void SyncMarker(_RAPEntry& entry);
    void SyncProposal(const _MovedRefAP& record);
    void UpdateMovedMarkerArrow(int apIndex);
    void onAPMarkerItemMoved(_RAPEntry& entry, QPointF position);
    void onRefAPItemMoved(int apIndex, QPointF position);
    void onRefAPMouseRelease(int apIndex);
    MarkerPicture PictureFor(const _RAPEntry& entry) const;
    QString ToolTip(int apIndex, const QString& name) const;

    CZubDoc& m_survey;
    QGraphicsScene& m_scene;
    std::map<const _RAPEntry*, std::unique_ptr<APMarkerItem>> m_markers;
    std::map<int, Proposal> m_proposals;                    ///< By AP index.
    std::map<int, std::unique_ptr<MarkerItem>> m_locations; ///< By AP index.
    MarkerAppearance m_appearance;
    int m_highlighted = kNoAP;
};
