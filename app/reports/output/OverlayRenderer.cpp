#include "app/reports/output/OverlayRenderer.h"

#include "app/document/CZubDoc.h"
#include "app/document/MovedMarkers.h"
#include "app/heatmap/MapDrawing.h"
#include "app/heatmap/MapLabels.h"
#include "app/heatmap/PictureTools.h"
#include "app/reports/kml/KmlDataPoints.h"

namespace {

/// The ScanContent bits of the data points that the item overlays.
int OverlaidContent(const ReportItem& item) {
    static const std::map<QString, int> kChoices = {
        {"All", ContentWiFi | ContentSpectrum}, {"Wi-Fi Data", ContentWiFi}, {"Spectrum Data", ContentSpectrum}};
    const auto choice = kChoices.find(item.Value("OverlayDataPoints"));
    return choice == kChoices.end() ? 0 : choice->second;
}

MapRect Intersection(const MapRect& a, const MapRect& b) {
    return {std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace

void OverlayRenderer::StartOver(const QString& apFilter, bool showsAccessPoints) {
    m_painted = {};
    m_showsAccessPoints = showsAccessPoints;
    m_locations.clear();
    if (showsAccessPoints && m_item.Value("APLocations") != "Don't Mark")
        m_locations = m_context.APLocations(apFilter);
}

int OverlayRenderer::Opacity() const {
    return m_item.Number("Transparency") * 255 / 100;
}

bool OverlayRenderer::ShowsMarkers() const {
    return m_showsAccessPoints && m_item.Value("ShowAPMarkers") != "No" && !Survey().markers.empty();
}

void OverlayRenderer::DrawColors(QPainter& painter, const MapRect& extent,
                                 const std::function<QImage(const MapFrame&)>& paint) const {
    const MapRect area = Intersection(extent, m_page.ShownArea());
    if (area.IsEmpty())
        return;
    const QRectF target = m_page.PageRect(area);
    const QSize devicePixels = painter.deviceTransform().mapRect(target).size().toSize().expandedTo({1, 1});
    if (m_painted.area != area || m_painted.devicePixels != devicePixels) {
        // Painting at twice the size and averaging smooths the edges between the colours.
        constexpr int kLongestSide = 4000;
        const int side = std::min(2 * std::max(devicePixels.width(), devicePixels.height()), kLongestSide);
        const QImage fine = paint(MapFrame::Fit(area, side));
        m_painted = {area, devicePixels, fine.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
    }
    AlphaBlendWithKey(painter, target, m_painted.image, Opacity());
}

void OverlayRenderer::DrawTrailAndAccessPoints(QPainter& painter) const {
    const CMapCoords& coords = m_page.Coords();
    const auto label = [&](const std::vector<_APLocation>& locations, LabelMode mode) {
        DrawAPMarkerLabels(painter, LabelStyle::Dark, coords, Survey(), locations, m_page.Size(), mode);
    };
    if (const int content = OverlaidContent(m_item))
        DrawSurveyTrail(painter, coords, Survey(), content, m_item.APFilterText());

    DrawAPMarkerImages(painter, coords, m_locations);
    if (const QString locations = m_item.Value("APLocations"); locations != "Icon")
        label(m_locations, ParseLabelMode(locations.section("Icon + ", -1)));

    if (!ShowsMarkers())
        return;
    DrawRefAPMarkers(painter, coords, Survey());
    for (const _MovedRefAP& moved : ReadMovedMarkers(m_item.Element())) {
        if (const _RAPEntry* marker = Survey().markers.FindByAP(moved.apIndex))
            DrawMovedAPMarker(painter, coords, *marker, {moved.x, moved.y});
    }
    if (m_item.Value("ShowAPMarkers") == "Yes, with labels")
        label(APMarkerLocations(Survey()), LabelMode::MarkerName);
}

void OverlayRenderer::WriteDataPoints(KmlWriter& kml, ScanContent content) const {
    if (OverlaidContent(m_item) & ContentWiFi) {
        const APFilter filter = ParseAPFilter(m_item.APFilterText(), int(Survey().accessPoints.size()));
        KmlWriteDataPoints(kml, filter, content, m_page.Viewport());
    }
}

void OverlayRenderer::WriteAccessPoints(KmlWriter& kml, const KmlAPScene& scene, double markerHeightM) const {
    const auto writeFolder = [&](const QString& name, KmlAPKind kind, const std::vector<_APLocation>& locations) {
        const auto folder = kml.Enter("Folder", {{"name", name}});
        for (const _APLocation& location : locations) {
            if (IsInViewport(m_page.Viewport(), {location.x, location.y}))
                KmlWriteAPPlacemark(kml, scene, kind, location);
        }
    };
    if (!m_locations.empty())
        writeFolder("Estimated AP Locations", KmlAPKind::EstimatedLocation, m_locations);
    if (ShowsMarkers()) {
        std::vector<_APLocation> markers = APMarkerLocations(Survey());
        for (_APLocation& marker : markers)
            marker.height = markerHeightM;
        writeFolder("AP Markers", KmlAPKind::Marker, markers);
    }
}
