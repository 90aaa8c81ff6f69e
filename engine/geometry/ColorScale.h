#pragma once

#include "engine/geometry/PointList.h"
#include "engine/parameters/ParamValue.h"

#include <string>
#include <vector>

enum eScaleType : int { SCALE_LINEAR = 0, SCALE_LOGARITHMIC = 1 };

/// Maps a range of values onto colours, and draws the legend as an overlay.
class ColorScale : public SimObject {
public:
    ColorScale();
    ColorScale(const ColorScale&) = delete;
    ~ColorScale() override;

    /// Every scale that exists, oldest first. Not locked.
    static std::vector<ColorScale*>& colorScales();

    /// A colour scale takes no id.
    bool Initialize() override { return true; }

    bool SetValueMinMax(double low, double high);
    bool SetValRange(double low, double high) { return SetValueMinMax(low, high); }
    bool GetValueMinMax(double& low, double& high) const;
    bool SetWidthHeght(double barWidth, double halfHeight);
    /// The mode is PV_COLORSCALE_STEPPED for colours by tenths, or PV_COLORSCALE_SMOOTH for a legend without bands.
    /// An unknown scheme is all black.
    bool SetColorScale(eParamValue scheme, eParamValue mode);
    bool SetTitle(std::string text);
    bool SetScale(eScaleType type);

    bool GetMinRGB(double& red, double& green, double& blue) const { return Split(minRGB, red, green, blue); }
    bool GetMidRGB(double& red, double& green, double& blue) const { return Split(midRGB, red, green, blue); }
    bool GetMaxRGB(double& red, double& green, double& blue) const { return Split(maxRGB, red, green, blue); }
    /// Each component lies in 0..1.
    bool ValueToRGB(double value, double& red, double& green, double& blue) const {
        return Split(ColorOf(value), red, green, blue);
    }

    using SimObject::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;

    double valueMin = 0.0;
    double valueMax = 1.0;
    double width = 0.1;
    double height = 0.8;
    Rgb minRGB = {0.0, 0.0, 0.0};
    /// Black means that there is no middle colour.
    Rgb midRGB = {0.0, 0.0, 0.0};
    Rgb maxRGB = {1.0, 1.0, 1.0};
    eScaleType scaleType = SCALE_LINEAR;
    eParamValue colorScheme = PV_COLORSCALE_GREEN;
    eParamValue stepMode{};
    std::string title;

private:
    static bool Split(const Rgb& color, double& red, double& green, double& blue);
    bool HasMiddleColor() const { return midRGB != Rgb{}; }
    Rgb ColorOf(double value) const;
    PointList LegendCorners(double left, double right) const;
    LabelList LegendLabels(double left) const;
};
