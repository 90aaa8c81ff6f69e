#pragma once

#include "app/heatmap/Heatmap.h"
#include "app/reports/kml/KmlWriter.h"

/// A heat map's grid as a landscape over the floor plan.
class KmlSurface {
public:
    /// Refers to the grid.
    KmlSurface(const KmlWriter& kml, const HeatmapGrid& grid, HeatmapValueKind kind, bool difference,
               std::optional<MapRect> viewport);

    const GridLayout& Layout() const { return m_grid.layout; }
    QPointF PositionMm(int node) const { return Layout().NodeMm(node % Layout().cols, node / Layout().cols); }
    /// Whether the map shows the node, within the viewport.
    bool Shows(int node) const;
    /// In metres. Differences are lifted, so that negative ones stand above the ground too.
    float HeightOf(int node) const { return (m_lift + m_grid.unclippedValues[node]) * m_scale; }
    /// The height at a position in display units, from the nodes around it.
    double HeightAt(QPoint position) const;
    /// The node's value with its unit, such as "-64dBm", and what it is called.
    QString ValueText(int node) const;
    QString ValueName() const;

private:
    const HeatmapGrid& m_grid;
    const HeatmapValueKind m_kind;
    const bool m_difference;
    const std::optional<MapRect> m_viewport;
    const float m_scale;
    float m_lift = 0;
};

/// The folder "Heatmap Image": the picture laid over `area`, which shows the legend when it is clicked.
void KmlWriteHeatmapOverlay(KmlWriter& kml, const QString& packedImage, const QString& legendHtml, const MapRect& area);

/// The surface as polygons, in the colour of the coverage palette at `colorIndex`.
void KmlWriteCoverageGraph(KmlWriter& kml, const KmlSurface& surface, quint32 colorIndex);

/// The folder "Grid Points". `spectrumChannel` describes the values as the noise on that channel; 0 stands for all.
void KmlWriteGridPoints(KmlWriter& kml, const KmlSurface& surface, std::optional<int> spectrumChannel = {});
