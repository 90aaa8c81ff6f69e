#include "engine/propagation/RayPlot.h"

#include "engine/geometry/PointList.h"

#include <iomanip>
#include <sstream>

namespace {

constexpr double frameHalfSide = 0.75;
constexpr double leftLabelsX = -0.93;
constexpr double bottomLabelsY = -0.82;
constexpr int leftLabelCount = 10;
constexpr int bottomLabelCount = 5;
constexpr double labelSize = 0.03;
constexpr Rgb grey = {0.5, 0.5, 0.5};

double FramePosition(double fraction) {
    return -frameHalfSide + 2 * frameHalfSide * fraction;
}

std::string LabelText(double value, RayPlot::LabelFormat format) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setw(format.width) << std::setprecision(format.decimals) << value * format.factor;
    return text.str();
}

void Finish(ObjectRenderData& record, RenderType type, const PointList& points) {
    record.SetType(type);
    SetRecordPoints(record, points);
    record.SetWillRender(true);
}

} // namespace

void RayPlot::Range::Widen(double value) {
    if (std::isfinite(value)) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
}

double RayPlot::Range::At(double fraction) const {
    return low > high ? 0 : low + (high - low) * fraction;
}

double RayPlot::Range::ToFrame(double value) const {
    return FramePosition(high > low && std::isfinite(value) ? (value - low) / (high - low) : 0);
}

void RayPlot::Widen(std::span<const PlotSample> samples) {
    for (const PlotSample& sample : samples) {
        m_x.Widen(sample.x);
        m_y.Widen(sample.y);
    }
}

void RayPlot::DrawStems(std::span<const PlotSample> samples, ObjectRenderData& record) const {
    PointList points;
    for (const PlotSample& sample : samples) {
        AddPoint(points, {m_x.ToFrame(sample.x), -frameHalfSide, 0}, sample.color);
        AddPoint(points, {m_x.ToFrame(sample.x), m_y.ToFrame(sample.y), 0}, sample.color);
    }
    Finish(record, RenderType::Lines, points);
}

void RayPlot::DrawDots(std::span<const PlotSample> samples, ObjectRenderData& record) const {
    PointList points;
    for (const PlotSample& sample : samples)
        AddPoint(points, {m_x.ToFrame(sample.x), m_y.ToFrame(sample.y), 0}, sample.color);
    Finish(record, RenderType::Points, points);
}

void RayPlot::DrawOutline(const char* title, LabelFormat xFormat, LabelFormat yFormat, ObjectRenderData& record) const {
    PointList axis;
    AddPoint(axis, {frameHalfSide, -frameHalfSide, 0}, grey);
    AddPoint(axis, {-frameHalfSide, -frameHalfSide, 0}, grey);
    Finish(record, RenderType::Lines, axis);

    LabelList labels;
    AddLabel(labels, {0, frameHalfSide, 0}, grey, title, labelSize);
    for (int step = 1; step <= leftLabelCount; ++step) {
        const double fraction = static_cast<double>(step) / leftLabelCount;
        AddLabel(labels, {leftLabelsX, FramePosition(fraction), 0}, grey, LabelText(m_y.At(fraction), yFormat),
                 labelSize);
    }
    for (int step = 0; step < bottomLabelCount; ++step) {
        const double fraction = static_cast<double>(step) / bottomLabelCount;
        AddLabel(labels, {FramePosition(fraction), bottomLabelsY, 0}, grey, LabelText(m_x.At(fraction), xFormat),
                 labelSize);
    }
    SetRecordLabels(record, labels);
}
