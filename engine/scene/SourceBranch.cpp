// A source element: one source per position, and the radiation pattern that they share.

#include "engine/geometry/Layout.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/RadiationPattern.h"
#include "engine/scene/ElementBranches.h"
#include "engine/scene/OpticElement.h"
#include "engine/surfaces/Volume.h"

#include <optional>

using namespace branch;

namespace {

constexpr double planeSideM = 10.0;

template <class T>
std::optional<T> Read(const Component& element, eParamName name) {
    T value{};
    return element.GetParameterValue(name, value) ? std::optional(value) : std::nullopt;
}

/// A plane source needs a size and a point source an angle; a star, whatever the source, its arms. Gives the size.
std::optional<double> ForceShape(OpticElement& element, EMSource& source) {
    std::optional<double> size = Read<double>(element, PN_SIZ);
    eParamValue kind = PV_NONE;
    sParamDesc* kindDesc = nullptr;
    if (element.GetParameterValue(PN_SRC, kind, &kindDesc)) {
        source.SetQuickParameterValue(PN_TYP, kind, kindDesc);
        if (kind == PV_SOURCE_PLANE && !size)
            size = planeSideM;
        else if (kind == PV_SOURCE_POINT && !element.GetParameterp(PN_ANG))
            element.SetQuickParameterValue(PN_ANG, NUM_ANGLE_15, PU_D, PM_ONE);
    }
    if (element.TestParameterValue(PN_LAY, PV_LAYOUT_STAR) && !element.GetParameterp(PN_ARMS))
        element.SetQuickParameterValue(PN_ARMS, NUM_HUNDRED_5, PU_NON, PM_ONE);
    return size;
}

void SetSize(Component& target, std::optional<double> size) {
    if (size)
        target.SetQuickParameterValue(PN_SIZ, *size, PU_NON, PM_ONE);
}

/// What the source and the pattern both take of the antenna.
void CopyAntenna(const OpticElement& element, Component& target) {
    if (const auto resolution = Read<eParamValue>(element, PN_RPATRES))
        target.SetParameterValue(PN_RPATRES, *resolution, PU_NON, PM_ONE);
    CopyValue<double>(element, PN_SRCSIZ, target);
    CopyValue<eParamValue>(element, PN_RPATAX, target);
}

void CopySettings(const OpticElement& element, EMSource& source, std::optional<double> size) {
    CopyValue<eParamValue>(element, PN_FIELDDIST, source);
    CopyAsEntered<eParamValue>(element, PN_LAY, source, PN_ARRSHA);
    SetSize(source, size);
    CopyAsEntered<double>(element, PN_ANG, source);
    CopyAsEntered<int>(element, PN_CNT, source);
    CopyValue<int>(element, PN_ARMS, source);
    CopyAsEntered<double>(element, PN_LMDA, source);
    CopyValue<eParamValue>(element, PN_WAVFRM, source);
    CopyValue<eParamValue>(element, PN_WAVLOP, source);
    CopyValue<eParamNumber>(element, PN_WAVDUR, source);
    CopyAsEntered<double>(element, PN_PWRWATT, source);
    CopyAsEntered<double>(element, PN_GAINTX, source);
    PassParameters(element, source, {PN_TRLIM, PN_REFLIM, PN_TRANLIM});
    CopyAsEntered<double>(element, PN_TRAT, source);
    CopyValue<eParamValue>(element, PN_RPAT, source);
    CopyValue<std::string>(element, PN_RPFIL, source);
    CopyAntenna(element, source);
    CopyValue<eParamValue>(element, PN_RENDRAD, source);
    PassParameters(element, source, {PN_HPBWH, PN_HPBWV, PN_GAINTX, PN_GAINMIN});
    for (const eParamName patternUse : {PN_RPATAPP_ARRAY, PN_RPATAPP_SRC})
        source.SetParameterValue(patternUse, element.GetParameterValueOr(patternUse, PV_FALSE), PU_NON, PM_ONE);
}

void SetUpPattern(OpticElement& element, EMSource& source, std::optional<double> size) {
    if (!element.radPattern)
        element.radPattern = std::make_unique<RadiationPattern>();
    RadiationPattern& pattern = *element.radPattern;
    source.setRadPattern(element.TestParameterValue(PN_RPATAPP_TORAYS, PV_TRUE) ? &pattern : nullptr);
    Array* array = element.GetLayout() ? element.GetLayout()->array : nullptr;
    if (!element.TestParameterValue(PN_RPATAPP_ARRAY, PV_TRUE))
        pattern.setRadPatternArray(nullptr);
    else if (array)
        pattern.setRadPatternArray(array);

    SetSize(pattern, size);
    if (element.TestParameterValue(PN_RPATAPP_SRC, PV_TRUE)) {
        CopyValue<eParamValue>(element, PN_RPAT, pattern);
        CopyValue<std::string>(element, PN_RPFIL, pattern);
    } else {
        pattern.SetQuickParameterValue(PN_RPAT, PV_NONE, PU_NON, PM_ONE);
    }
    CopyAntenna(element, pattern);
    CopyAsEntered<double>(element, PN_LMDA, pattern);
    PassParameters(element, pattern, {PN_HPBWH, PN_HPBWV, PN_GAINTX, PN_GAINMIN});
}

} // namespace

bool BuildSourceBranch(OpticElement& element, bool) {
    for (const eParamName patternUse : {PN_RPATAPP_ARRAY, PN_RPATAPP_SRC, PN_RPATAPP_TORAYS}) {
        if (!element.GetParameterp(patternUse))
            element.SetQuickParameterValue(patternUse, PV_FALSE, PU_NON, PM_ONE);
    }
    EMSource& source = *element.sources.emplace_back(element.CreateChild<EMSource>());
    source.SetName("tx" + std::to_string(EMSource::sourceList().size()));
    source.ApplyTransformation(true);
    const std::optional<double> size = ForceShape(element, source);
    CopySettings(element, source, size);
    source.QuickSetToChildren(true);
    source.SetVolume(Volume::Default());
    SetUpPattern(element, source, size);
    return true;
}
