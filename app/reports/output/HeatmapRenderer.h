#pragma once

#include "app/heatmap/Heatmap.h"
#include "app/reports/model/HeatmapItem.h"
#include "app/reports/output/OverlayRenderer.h"

/// Draws the heat map, the interference heat map and the difference heat map.
class HeatmapRenderer : public OverlayRenderer {
public:
    HeatmapRenderer(RenderContext& context, const ReportItem& item);
    ~HeatmapRenderer() override;

    /// Reads a difference map's second survey, if it names one. If the floor plans differ the user is asked, and
    /// declining takes the file out of the item. Until it is loaded there is no map.
    Status LoadSecondarySurvey();
    const CZubDoc* SecondarySurvey() const { return m_secondary.get(); }

    void Recalculate() override;
    void RenderPage(QPainter& painter) const override;
    std::optional<ValueRange> ValueAt(QPoint pagePoint) const override;
    Status GenerateOutput(RptPageOutput& page) override;

    /// Null when there is nothing to show.
    const HeatmapImage& Map() const { return m_chart; }
    /// Why there is no map, where the reason lies in the survey rather than in the item's options; else empty.
    QString MissingDataNotice() const;
    const LegendSettings& Settings() const { return m_settings; }
    const LegendModel& Legend() const { return m_legend; }
    QString ValueUnit() const { return HeatmapValueUnit(m_request.kind, m_request.difference); }

private:
    HeatmapRequest ReadRequest() const;
    void DrawPlanAndColors(QPainter& painter) const;
    PageLegend OutputLegend() const;
    void WriteKml(const RptPageOutput& page) const;

    std::unique_ptr<CZubDoc> m_secondary;
    LegendSettings m_settings;
    LegendModel m_legend;
    HeatmapRequest m_request;
    HeatmapLook m_look;
    HeatmapImage m_chart;
};
