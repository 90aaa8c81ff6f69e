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

private:
    CoverageOptions m_options;
    CoverageMap m_map;
};
