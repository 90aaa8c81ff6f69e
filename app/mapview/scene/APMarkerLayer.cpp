#include "app/mapview/scene/APMarkerLayer.h"

#include "app/document/APLabel.h"
#include "app/mapview/model/SurveyEdits.h"
#include "app/shell/base/Text.h"

#include <QGraphicsScene>

namespace {

/// Moves an item without its taking that for a drag.
void Place(PinnedItem& item, int xMm, int yMm) {
    const QSignalBlocker quiet(item);
    item.setPos(SceneFromSurvey(xMm, yMm));
}

} // namespace

APMarkerLayer::APMarkerLayer(CZubDoc& survey, QGraphicsScene& scene) : m_survey(survey), m_scene(scene) {}

void APMarkerLayer::Clear() {
    m_markers.clear();
    m_proposals.clear();
    m_locations.clear();
    m_highlighted = kNoAP;
}

void APMarkerLayer::Sync() {
    const std::vector<const _RAPEntry*> entries = AllAPMarkers(m_survey);
    std::erase_if(m_markers, [&](const auto& item) { return std::ranges::find(entries, item.first) == entries.end(); });
    std::erase_if(m_proposals, [this](const auto& items) { return !FindProposal(m_survey, items.first); });
    std::erase_if(m_locations, [this](const auto& item) { return !m_survey.IsAPIndex(item.first); });

    for (_RAPEntry& entry : m_survey.markers)
        SyncMarker(entry);
    for (const _MovedRefAP& record : m_survey.movedMarkers)
        SyncProposal(record);
    for (const auto& [apIndex, item] : m_locations) {
        item->setScale(m_appearance.markerScale);
        item->setToolTip(ToolTip(apIndex, m_survey.accessPoints[apIndex].name));
    }
}

void APMarkerLayer::SyncMarker(_RAPEntry& entry) {
    std::unique_ptr<APMarkerItem>& item = m_markers[&entry];
    if (!item) {
        item = std::make_unique<APMarkerItem>(entry);
        m_scene.addItem(item.get());
        connect(item.get(), &PinnedItem::Moved, this, [this, &entry](QPointF to) { onAPMarkerItemMoved(entry, to); });
    }
    Place(*item, entry.x, entry.y);
    item->setScale(m_appearance.markerScale);
    item->SetPicture(PictureFor(entry));
    item->setToolTip(ToolTip(entry.apIndex, entry.name));
}

void APMarkerLayer::SyncProposal(const _MovedRefAP& record) {
    const int apIndex = record.apIndex;
    Proposal& items = m_proposals[apIndex];
    if (!items.marker) {
        items = {std::make_unique<RefAPMarkerItem>(), std::make_unique<ProposalArrow>()};
        m_scene.addItem(items.marker.get());
        m_scene.addItem(items.arrow.get());
        connect(items.marker.get(), &PinnedItem::Moved, this,
                [this, apIndex](QPointF to) { onRefAPItemMoved(apIndex, to); });
        // Queued, because a drop may delete the item, which is still handling the mouse event.
        connect(
            items.marker.get(), &RefAPMarkerItem::RefAPReleaseEvent, this,
            [this, apIndex] { onRefAPMouseRelease(apIndex); }, Qt::QueuedConnection);
    }
    Place(*items.marker, record.x, record.y);
    items.marker->setScale(m_appearance.markerScale);
    UpdateMovedMarkerArrow(apIndex);
}

void APMarkerLayer::UpdateMovedMarkerArrow(int apIndex) {
    const auto proposal = m_proposals.find(apIndex);
    const _RAPEntry* marker = m_survey.markers.FindByAP(apIndex);
    if (proposal == m_proposals.end() || !marker)
        return;
    ProposalArrow& arrow = *proposal->second.arrow;
    Place(arrow, marker->x, marker->y);
    arrow.setScale(m_appearance.markerScale);
    arrow.PointAt((proposal->second.marker->pos() - arrow.pos()) / m_appearance.mmPerScreenPixel / arrow.scale());
}

void APMarkerLayer::onAPMarkerItemMoved(_RAPEntry& entry, QPointF position) {
    const QPoint positionMm = SurveyFromScene(position);
    entry.x = positionMm.x();
    entry.y = positionMm.y();
    m_survey.SetModifiedFlag();
    UpdateMovedMarkerArrow(entry.apIndex);
    emit MarkerMoved(entry);
}

void APMarkerLayer::onRefAPItemMoved(int apIndex, QPointF position) {
    const QPoint positionMm = SurveyFromScene(position);
    SetProposal(m_survey, {apIndex, positionMm.x(), positionMm.y()});
    UpdateMovedMarkerArrow(apIndex);
}

void APMarkerLayer::onRefAPMouseRelease(int apIndex) {
    const _MovedRefAP* proposal = FindProposal(m_survey, apIndex);
    const _RAPEntry* marker = m_survey.markers.FindByAP(apIndex);
    if (proposal && marker) {
        const QLineF gap(SceneFromSurvey(proposal->x, proposal->y), SceneFromSurvey(marker->x, marker->y));
        if (gap.length() < MarkerHalfWidth() * m_appearance.mmPerScreenPixel)
            RemoveMovedMarker(m_survey, apIndex);
    }
    Sync();
    emit ProposalChanged();
}

void APMarkerLayer::SetAPLocations(const std::vector<_APLocation>& locations) {
    m_locations.clear();
    for (const _APLocation& location : locations) {
        auto item = std::make_unique<MarkerItem>(MarkerPicture::APLocation, MapLayer::APLocations);
        Place(*item, location.x, location.y);
        m_scene.addItem(item.get());
        m_locations[location.apIndex] = std::move(item);
    }
    Sync();
}

void APMarkerLayer::Highlight(int apIndex) {
    m_highlighted = apIndex;
    for (const auto& [entry, item] : m_markers)
        item->SetPicture(PictureFor(*entry));
}

MarkerPicture APMarkerLayer::PictureFor(const _RAPEntry& entry) const {
    if (entry.apIndex == kNoAP)
        return MarkerPicture::UnlinkedAP;
    return entry.apIndex == m_highlighted ? MarkerPicture::HighlightedAP : MarkerPicture::LinkedAP;
}

QString APMarkerLayer::ToolTip(int apIndex, const QString& name) const {
    return PlainToolTip(FormatAPTooltip(m_survey, apIndex, name));
}

void APMarkerLayer::SetAppearance(const MarkerAppearance& appearance) {
    m_appearance = appearance;
    for (const auto& [entry, item] : m_markers)
        item->setScale(appearance.markerScale);
    for (const auto& [apIndex, item] : m_locations)
        item->setScale(appearance.markerScale);
    for (const auto& [apIndex, items] : m_proposals) {
        items.marker->setScale(appearance.markerScale);
        UpdateMovedMarkerArrow(apIndex);
    }
}

void APMarkerLayer::SetShown(bool markers, bool locations) {
    // Hiding an item would deselect it.
    for (const auto& [entry, item] : m_markers)
        item->setOpacity(markers);
    for (const auto& [apIndex, items] : m_proposals) {
        items.marker->setOpacity(markers);
        items.arrow->setOpacity(markers);
    }
    for (const auto& [apIndex, item] : m_locations)
        item->setOpacity(locations);
}

APMarkerItem* APMarkerLayer::MarkerItemOf(const _RAPEntry* entry) const {
    return m_markers.contains(entry) ? m_markers.at(entry).get() : nullptr;
}

RefAPMarkerItem* APMarkerLayer::ProposalItem(int apIndex) const {
    return m_proposals.contains(apIndex) ? m_proposals.at(apIndex).marker.get() : nullptr;
}

const ProposalArrow* APMarkerLayer::ArrowItem(int apIndex) const {
    return m_proposals.contains(apIndex) ? m_proposals.at(apIndex).arrow.get() : nullptr;
}

const MarkerItem* APMarkerLayer::LocationItem(int apIndex) const {
    return m_locations.contains(apIndex) ? m_locations.at(apIndex).get() : nullptr;
}

void APMarkerLayer::IncludePositions(std::optional<QRectF>& bounds) const {
    for (const auto& [entry, item] : m_markers)
        IncludePoint(bounds, item->pos());
    for (const auto& [apIndex, items] : m_proposals)
        IncludePoint(bounds, items.marker->pos());
    for (const auto& [apIndex, item] : m_locations)
        IncludePoint(bounds, item->pos());
}
