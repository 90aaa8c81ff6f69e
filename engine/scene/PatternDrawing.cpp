#include "engine/scene/PatternDrawing.h"

#include "engine/geometry/ColorScale.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/Transformation.h"
#include "engine/geometry/Vec3.h"
#include "engine/propagation/RadiationPattern.h"
#include "engine/scene/OpticElement.h"

#include <algorithm>
#include <cmath>

namespace {

/// Below a thousandth of the strongest direction a logarithmic drawing reaches the centre.
constexpr double logarithmicDecades = 3.0;

/// The power sent each way, in proportion. The dipole and the beam give decibels.
std::vector<double> PowerTowards(RadiationPattern& pattern, const std::vector<VectorQUICK>& directions) {
    std::vector<double> powers;
    const eParamValue kind = pattern.GetParameterValueOr(PN_RPAT, PV_NONE);
    if (kind == PV_PATTERN_DIPOLE || kind == PV_PATTERN_HPBW) {
        for (const VectorQUICK& direction : directions) {
            double gainDb = 0.0;
            pattern.getIntensityDB(direction, gainDb);
            powers.push_back(std::pow(10.0, gainDb / 10.0));
        }
    } else {
        pattern.getIntensitiesDB(directions, powers);
    }
    powers.resize(directions.size(), 0.0);
    return powers;
}

Rgb Mix(const Rgb& from, const Rgb& to, double share) {
    return {(1 - share) * from[0] + share * to[0], (1 - share) * from[1] + share * to[1],
            (1 - share) * from[2] + share * to[2]};
}

struct Palette {
    Rgb low;
    Rgb middle;
    Rgb high;

    /// Of a value from 0 to 1. Without a middle colour the scale runs straight from the low to the high one.
    Rgb Of(double value) const {
        if (middle == Rgb{})
            return Mix(low, high, value);
        return value < 0.5 ? Mix(low, middle, 2 * value) : Mix(middle, high, 2 * value - 1);
    }
};

Palette SetUpScale(const OpticElement& element, ColorScale& scale, double strongest) {
    const eParamValue scheme = element.GetParameterValueOr(PN_RPATCOLOR, PV_COLORSCALE_RED);
    const eParamValue kind = element.GetParameterValueOr(PN_SCA, PV_SCALE_LINEAR);
    if (kind == PV_SCALE_LINEAR) {
        scale.SetValueMinMax(0.0, strongest);
        scale.SetScale(SCALE_LINEAR);
        scale.SetTitle("Power (rel)");
    } else if (kind == PV_SCALE_LOGARITHMIC) {
        scale.SetTitle("Power (dB)");
        scale.SetValueMinMax(-10.0 * logarithmicDecades, 0.0);
        scale.SetScale(SCALE_LOGARITHMIC);
    }
    scale.SetColorScale(scheme, PV_COLORSCALE_STEPPED);
    Palette palette;
    scale.GetMinRGB(palette.low[0], palette.low[1], palette.low[2]);
    scale.GetMidRGB(palette.middle[0], palette.middle[1], palette.middle[2]);
    scale.GetMaxRGB(palette.high[0], palette.high[1], palette.high[2]);
    return palette;
}

} // namespace

std::unique_ptr<ObjectRenderData> DrawRadiationPattern(OpticElement& element, std::unique_ptr<ColorScale>& scale) {
    RadiationPattern& pattern = *element.radPattern;
    const double patternSize = element.GetParameterValueOr(PN_RPATSIZ, 1.0);
    const double size = element.GetParameterValueOr(PN_SIZ, 1.0);
    std::optional<ArrayPositions> set = pattern.getPatternDirSet();
    if (!set) {
        scale.reset();
        return nullptr;
    }
    std::vector<double> powers = PowerTowards(pattern, set->positions);
    const double strongest = powers.empty() ? 0.0 : std::ranges::max(powers);
    if (!(strongest > 0.0)) {
        scale.reset();
        return nullptr;
    }

    // Each direction as long as its power, scaled so that the strongest reaches the drawn size.
    const eParamValue scaleKind = element.GetParameterValueOr(PN_SCA, PV_NONE);
    const bool scaled = element.GetParameterp(PN_SCA) != nullptr;
    std::vector<Vec3> points;
    for (std::size_t i = 0; i < powers.size(); ++i) {
        double length = powers[i];
        if (scaled && scaleKind == PV_SCALE_LINEAR) {
            length *= patternSize * size / strongest;
        } else if (scaled && scaleKind == PV_SCALE_LOGARITHMIC) {
            const double decades = std::log10(length / strongest) + logarithmicDecades;
            length = decades > 0 ? patternSize * size * decades / logarithmicDecades : 0.0;
        }
        Vec3 point = length * Normalized(set->positions[i]);
        if (const Transformation* placement = element.GetGlobalTransformation())
            placement->Transform(point.x, point.y, point.z);
        points.push_back(point);
        powers[i] /= strongest;
    }

    if (!scale)
        scale = std::make_unique<ColorScale>();
    const Palette palette = SetUpScale(element, *scale, strongest);
    const bool solid = element.GetParameterValueOr(PN_WHOWAS, PV_SHOW_SOLID) == PV_SHOW_SOLID;
    auto record = std::make_unique<ObjectRenderData>();
    record->InitQuickLoadPoints(static_cast<int>(set->triangles.size()) * (solid ? 3 : 6), 3, 3, 0);
    int vertex = 0;
    const auto add = [&](int corner) {
        const Rgb color = palette.Of(powers.at(corner));
        record->QuickSetCoord(vertex, points.at(corner).x, points.at(corner).y, points.at(corner).z);
        record->QuickSetColor(vertex++, static_cast<float>(color[0]), static_cast<float>(color[1]),
                              static_cast<float>(color[2]));
    };
    for (const triLink& triangle : set->triangles) {
        const int corners[] = {triangle.vertexA, triangle.vertexB, triangle.vertexC};
        for (int k = 0; k < 3; ++k) {
            add(corners[k]);
            // A wire mesh draws each side as a segment, back to the first corner.
            if (!solid)
                add(corners[(k + 1) % 3]);
        }
    }
    record->SetType(solid ? RenderType::Triangles : RenderType::Lines);
    record->SetBlended(false);
    record->SetFilled(solid);
    record->SetWillRender(true);
    record->SetSimRenderID(element.GetRenderID());
    if (Array* array = element.GetLayout() ? element.GetLayout()->array : nullptr)
        array->SetPositionNumber(&element, 0);
    return record;
}
