#pragma once

#include "app/heatmap/MapImage.h"
#include "app/reports/kml/KmlAccessPoints.h"
#include "app/reports/output/MapRenderer.h"

/// What heat maps and coverage maps share: colours laid over the floor plan, and the trail and access points on top.
class OverlayRenderer : public MapRenderer {
public:
    using MapRenderer::MapRenderer;

protected:
    /// Estimates the locations if the item marks them, and forgets the colours that were painted.
    void StartOver(const QString& apFilter, bool showsAccessPoints);

    /// Blends what `paint` makes of the visible part of `extent` over the page. It is asked again only when the page's
    /// size or viewport has changed.
    void DrawColors(QPainter& painter, const MapRect& extent,
                    const std::function<QImage(const MapFrame&)>& paint) const;
    void DrawTrailAndAccessPoints(QPainter& painter) const;
    /// 0 to 255.
    int Opacity() const;

    /// Writes the folder if the item overlays Wi-Fi data points.
    void WriteDataPoints(KmlWriter& kml, ScanContent content) const;
    /// Writes the folders of the estimated locations and of the markers, as far as the item shows them.
    void WriteAccessPoints(KmlWriter& kml, const KmlAPScene& scene, double markerHeightM) const;

    std::vector<_APLocation> m_locations;

private:
    bool ShowsMarkers() const;

    struct Painted {
        MapRect area;
        QSize devicePixels;
        QImage image;
    };

    bool m_showsAccessPoints = false;
    mutable Painted m_painted;
};
