#pragma once

#include "app/heatmap/CoverageMap.h"
#include "app/reports/output/OverlayRenderer.h"

/// Draws the AP coverage, channel, data-rate and survey maps.
class CoverageRenderer : public OverlayRenderer {
public:
    using OverlayRenderer::OverlayRenderer;

    void Recalculate() override;
    void RenderPage(QPainter& painter) const override;
    /// KMZ gets the areas as polygons, and no image.
    Status GenerateOutput(RptPageOutput& page) override;

    /// A name for each colour of the areas, in the order of the channels, the rates or the access points. Empty for a
    /// survey map.
    PageLegend Key() const;
    /// The labels that have room where their area shows alone, and the texts of those that have none.
    std::pair<std::vector<_APLocation>, QStringList> PlaceLabels(const QPainter& painter) const;

private:
    CoverageOptions m_options;
    CoverageMap m_map;
};
