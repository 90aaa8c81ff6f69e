#pragma once

#include "app/heatmap/ContourRaster.h"
#include "app/predict/model/SimSystem.h"

/// The range and the two thresholds of the prediction's legend, in dBm.
struct PredictLegend {
    /// As a limit, this means "follow the results".
    static constexpr int kAutomatic = 0;

    int minimum = 0;
    int maximum = 0;
    int lower = 0;
    int upper = 0;

    static PredictLegend From(const PredictProperties& properties);
    void StoreIn(PredictProperties& properties) const;

    /// With automatic limits worked out from the powers, if there are any. The range may turn out empty.
    PredictLegend Fitted(const std::vector<double>& powersDbm) const;
    /// With a range that is not empty, and the thresholds inside it.
    PredictLegend Tidied() const;
    /// In the colours of the user's settings.
    ContourLevels Levels() const;

    bool operator==(const PredictLegend&) const = default;
};

/// A sample point right at a radio reports more than it could receive. Such points get the strongest plausible value.
void ClampImplausiblePowers(std::vector<double>& powersDbm);

/// Predicted powers as coloured bands over the whole floor plan.
class PredictedHeatmap {
public:
    PredictedHeatmap(const SampleGrid& grid, const std::vector<double>& powersDbm, const PredictLegend& legend,
                     QSize planPixels);

    /// Its top row lies along the top edge of the plan.
    const QImage& Picture() const { return m_picture; }
    /// The band at a fraction of the plan's width and depth from its top left corner; 0 to 0 outside the plan.
    BandRange BandAt(QPointF fraction) const;

private:
    ValueGrid Values() const { return {m_values, m_grid.columns, m_grid.rows}; }

    SampleGrid m_grid;
    std::vector<float> m_values;
    ContourLevels m_levels;
    GridPlacement m_placement;
    QImage m_picture;
};

/// The legend's colours from its minimum to its maximum, left to right.
QImage PaintLegendStrip(const PredictLegend& legend, QSize size);
