#include "app/reports/output/CoverageRenderer.h"

#include "app/document/CZubDoc.h"
#include "app/reports/kml/KmlCoverage.h"
#include "app/reports/model/CoverageItem.h"

void CoverageRenderer::Recalculate() {
    m_options = ReadCoverageOptions(m_item);
    m_map = {};
    if (!m_options.surveyMap || m_item.Value("ShowConfidenceArea") == "Yes")
        m_map = DrawAPCoverageMap(Survey(), MapSettings::For(Survey()), m_options, m_context.isCancelled);
    StartOver(m_options.apFilter, true);
}

void CoverageRenderer::RenderPage(QPainter& painter) const {
    m_page.DrawPlan(painter);
    if (!m_map.IsNull()) {
        DrawColors(painter, m_map.grid.layout.extent, [this](const MapFrame& frame) {
            return PaintCoverageAreas(m_map.grid, m_options.overlapThreshold, frame);
        });
    }
    DrawTrailAndAccessPoints(painter);
    DrawAPMarkerLabels(painter, LabelStyle::Light, m_page.Coords(), Survey(), m_map.labels, m_page.Size(),
                       AreaLabelMode(m_item), m_locations);
}

Status CoverageRenderer::GenerateOutput(RptPageOutput& page) {
    if (page.format != ReportFormat::Kmz)
        return MapRenderer::GenerateOutput(page);

    Recalculate();
    KmlWriter kml(*page.kml, Survey());
    double highest = 0;
    if (!m_map.IsNull()) {
        // Only a choice to label nothing leaves the balloons empty; a survey map has no such choice.
        const KmlCoverageLook look{m_item.Value("LabelAPs"), Opacity(), m_page.Viewport()};
        highest = KmlWriteCoverageAreas(kml, m_map.grid, m_options, look, m_locations);
    }
    WriteDataPoints(kml, ContentWiFi);
    WriteAccessPoints(kml, {}, highest);
    return Status::Ok();
}
