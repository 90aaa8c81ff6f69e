#pragma once

#include "engine/objects/ObjectRenderData.h"

#include <array>
#include <limits>
#include <span>

struct PlotSample {
    double x = 0;
    double y = 0;
    std::array<double, 3> color{};
};

/// A plot in the renderer's overlay, over ranges that take in every sample it was ever given.
class RayPlot {
public:
    /// How the labels of an axis are written.
    struct LabelFormat {
        int width;
        int decimals;
        double factor = 1;
    };

    void Widen(std::span<const PlotSample> samples);
    /// A vertical line up to each sample.
    void DrawStems(std::span<const PlotSample> samples, ObjectRenderData& record) const;
    void DrawDots(std::span<const PlotSample> samples, ObjectRenderData& record) const;
    void DrawOutline(const char* title, LabelFormat xFormat, LabelFormat yFormat, ObjectRenderData& record) const;

private:
    struct Range {
        void Widen(double value);
        double At(double fraction) const;
        /// A range without width puts everything at its start.
        double ToFrame(double value) const;

        double low = std::numeric_limits<double>::infinity();
        double high = -std::numeric_limits<double>::infinity();
    };

    Range m_x;
    Range m_y;
};
