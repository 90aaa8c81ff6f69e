// An FDTD volume element: one field grid of its size, in cells of its gap.

#include "engine/fdtd/FDTDWrapper.h"
#include "engine/scene/ElementBranches.h"
#include "engine/scene/OpticElement.h"

#include <cmath>

namespace {

/// A size that is a whole number of gaps gives that number, whatever the rounding of the two.
constexpr double wholeCellSlack = 1e-9;

} // namespace

bool BuildFieldVolumeBranch(OpticElement& element, bool rebuild) {
    const auto read = [&element](eParamName name, double fallback) {
        return element.GetParameterValueOr(name, fallback);
    };
    const double size = read(PN_SIZ, -1.0);
    const double gap = read(PN_FDTDGAP, -1.0);
    FDTDWrapper* volume = nullptr;
    if (rebuild)
        volume = element.fdtdVolumes.emplace_back(element.CreateChild<FDTDWrapper>());
    else if (!element.fdtdVolumes.empty())
        volume = element.fdtdVolumes.front();
    if (!volume)
        return true;

    const bool sized = size > 0 && gap > 0;
    const int cells = sized ? static_cast<int>(size / gap + wholeCellSlack) : 0;
    switch (static_cast<int>(std::lround(read(PN_FDTDDIM, 2.0)))) {
    case 1:
        volume->SetSize(size, 0, 0);
        volume->SetDim(cells, 1, 1);
        break;
    case 2:
        volume->SetSize(size, size, 0);
        volume->SetDim(cells, cells, 1);
        break;
    case 3:
        volume->SetSize(size, size, size);
        volume->SetDim(cells, cells, cells);
        break;
    default:
        break;
    }
    volume->SetPML(read(PN_PMLRAT, -1.0), read(PN_PMLORD, -1.0));
    volume->SetTimeStep(read(PN_TMSTP, -1.0));
    volume->SetRampTime(read(PN_RMPTM, -1.0));
    volume->SetRendThreshold(read(PN_FDTDREND, 0.1));
    volume->SetRendProperty(element.GetParameterValueOr(PN_FDTDRENDPROP, PV_FIELD_E_MAGNITUDE));
    volume->SetColorScale(element.GetParameterValueOr(PN_COLSCA, PV_COLORSCALE_RED));
    // A volume without a size or a gap gets no grid.
    if (rebuild && sized && !volume->Init())
        ParvoBase::warningLog_p() << "The FDTD volume of \"" << element.GetName() << "\" has no room for its grid\n";
    return true;
}
