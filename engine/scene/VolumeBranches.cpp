// Elements that are a region of their own between surfaces: lenses, waveguides and objects.

#include "engine/geometry/Direction.h"
#include "engine/propagation/EMSource.h"
#include "engine/scene/ElementBranches.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/Medium.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <cmath>
#include <optional>

using namespace branch;

namespace {

template <class T>
void Set(Component& target, eParamName name, T value) {
    target.SetQuickParameterValue(name, value, PU_NON, PM_ONE);
}

template <class T>
std::optional<T> Read(const Component& element, eParamName name) {
    T value{};
    return element.GetParameterValue(name, value) ? std::optional(value) : std::nullopt;
}

/// A parameter as it was entered: the number and its descriptor.
struct Entered {
    double value = 0.0;
    sParamDesc* desc = nullptr;
};

std::optional<Entered> ReadEntered(const Component& element, eParamName name) {
    Entered entered;
    return element.GetParameterValue(name, entered.value, &entered.desc) ? std::optional(entered) : std::nullopt;
}

/// Named after the number of volumes that the element lists with it, the default volume included.
Volume& NewVolume(OpticElement& element) {
    Volume& volume = *element.volumes.emplace_back(element.CreateChild<Volume>());
    volume.SetName("vol" + std::to_string(element.volumes.size()));
    return volume;
}

Interface& NewSurface(OpticElement& element, const std::string& name, eParamValue type) {
    Interface& surface = *element.interfaces.emplace_back(element.CreateChild<Interface>());
    surface.SetName(name);
    surface.SetAvailableVolumes(&element.volumes);
    Set(surface, PN_TYP, type);
    return surface;
}

/// Shapes and places the surface, and makes it the boundary of the volumes in that order.
void Finish(const OpticElement& element, Interface& surface, std::initializer_list<Volume*> sides) {
    surface.QuickSetToChildren(true);
    surface.ApplyTransformation(true);
    for (Volume* side : sides) {
        if (side)
            surface.AddVolume(side);
    }
    SetSwitches(element, surface);
}

/// The frame in which the element's surfaces lie: at its origin, the first axis along z.
void SetFrame(Volume& volume) {
    volume.centre = volume.CreateChild<Coordinates>(0.0, 0.0, 0.0);
    volume.axis1 = volume.CreateChild<Direction>(0.0, 0.0, 1.0);
    volume.axis2 = volume.CreateChild<Direction>(1.0, 0.0, 0.0);
    volume.axis3 = volume.CreateChild<Direction>(0.0, 1.0, 0.0);
    volume.ApplyTransformation(true);
}

void SetMediumNamed(const OpticElement& element, Volume& volume) {
    if (const auto name = Read<std::string>(element, PN_MED))
        volume.SetMedium(SimObject::resources().GetMedium(*name));
}

void CopyGradedIndex(const OpticElement& element, Volume& volume, std::initializer_list<eParamName> names) {
    for (const eParamName name : names)
        Component::PassParameter(name, &element, &volume);
}

/// A graded index that the element does not give starts with these.
void WriteGradedIndexDefaults(OpticElement& element, bool withProfileParameter) {
    const ParameterSettings defaults = {
        {PN_VOLTYP, PV_VOLUME_HOMOGENEOUS},
        {PN_VOLSTEPS, NUM_HUNDRED_5},
        {PN_RINDPROF, PV_INDEX_FLAT},
        {PN_RINDMIN, NUM_SIZE_1},
        {PN_RINDMAX, NUM_SIZE_2},
        {PN_RINDPEAKWID, NUM_TENTHS_0_1},
        {PN_RINDOFFSET, NUM_TENTHS_0_8},
        {PN_RINDPROFPARAM, NUM_COUNT_2},
        {PN_VOLSTEPDIST, NUM_THOUSAND_100, PU_M, PM_MICRO},
    };
    for (const ParameterSetting& setting : defaults) {
        if (element.GetParameterp(setting.name) || (setting.name == PN_RINDPROFPARAM && !withProfileParameter))
            continue;
        ApplySettings(element, {setting});
    }
}

double NumberOf(const Component& element, eParamName name, double fallback) {
    return element.GetParameterValueOr(name, fallback);
}

/// The surfaces of one end of a waveguide, looking out along the axis: +1 at the near end, -1 at the far one.
void SetEnd(const OpticElement& element, Interface& face, eParamNumber facing, const std::optional<Entered>& length,
            double side) {
    CopyAsEntered<eParamValue>(element, PN_APSHAP, face);
    CopyAsEntered<eParamValue>(element, PN_SURFSHAP, face);
    CopyAsEntered<eParamNumber>(element, PN_FNUM, face);
    Set(face, PN_FACEMULT, facing);
    if (length)
        face.SetQuickParameterValue(PN_SURFOFFSET, side * length->value / 2.0, length->desc);
    Set(face, PN_RDET, element.GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM));
}

void BuildGuide(OpticElement& element, Interface& wall, Interface& first, Interface& second,
                const std::optional<Entered>& length) {
    if (length)
        wall.SetQuickParameterValue(PN_EXTLENGTH, length->value, length->desc);
    Set(wall, PN_RDET, element.GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM));
    wall.SetGuideInterfaces_outer(&first, &second);
}

void BuildUniformGuide(OpticElement& element, double size, const std::optional<Entered>& length) {
    Volume& core = NewVolume(element);
    SetMediumNamed(element, core);
    CopyGradedIndex(element, core,
                    {PN_VOLTYP, PN_RINDPROF, PN_RINDMIN, PN_RINDMAX, PN_RINDPEAKWID, PN_RINDOFFSET, PN_RINDPROFPARAM,
                     PN_VOLSTEPDIST});
    Volume* outside = Volume::Default();

    Interface& near = NewSurface(element, "face1", PV_TYPE_APERTURE_FUNCTION);
    Set(near, PN_APSIZE, size);
    SetEnd(element, near, NUM_SIGN_1, length, -1.0);
    Finish(element, near, {&core, outside});
    near.reflectOn = false;

    Interface& far = NewSurface(element, "face2", PV_TYPE_APERTURE_FUNCTION);
    Set(far, PN_APSIZE, size);
    SetEnd(element, far, NUM_SIGN_MINUS_1, length, 1.0);
    Finish(element, far, {&core, outside});
    far.reflectOn = false;

    Interface& wall = NewSurface(element, "guide", PV_TYPE_APERTURE_EXTEND);
    BuildGuide(element, wall, near, far, length);
    Finish(element, wall, {&core, outside});
    wall.reflectOn = true;
    wall.transmitOn = true;

    SetFrame(core);
    core.radius = NumberOf(element, PN_SIZ, 1.0) / 2.0;
    core.UpdateSize();
}

/// Rings of falling size and rising index from the outside in, each with its own ends and wall.
void BuildSteppedGuide(OpticElement& element, double size, const std::optional<Entered>& length) {
    const int steps = static_cast<int>(NumberOf(element, PN_VOLSTEPS, 5.0));
    const double indexMin = NumberOf(element, PN_RINDMIN, 1.0);
    const double indexMax = NumberOf(element, PN_RINDMAX, 2.0);
    const bool sized = element.GetParameterp(PN_SIZ) != nullptr;
    Volume* previous = Volume::Default();
    for (int k = 0; k < steps; ++k) {
        const double outer = (1.0 - static_cast<double>(k) / steps) * size;
        const double inner = (1.0 - static_cast<double>(k + 1) / steps) * size;
        const auto makeEnd = [&](const char* name, eParamNumber facing, double side) -> Interface& {
            Interface& face = NewSurface(element, name, PV_TYPE_APERTURE_FUNCTION);
            Set(face, PN_APSIZE, size);
            if (sized) {
                Set(face, PN_APSIZEOUT, outer);
                Set(face, PN_APSIZEIN, inner);
            }
            SetEnd(element, face, facing, length, side);
            Finish(element, face, {Volume::Default()});
            face.reflectOn = false;
            return face;
        };
        Interface& near = makeEnd("face1", NUM_SIGN_1, -1.0);
        Interface& far = makeEnd("face2", NUM_SIGN_MINUS_1, 1.0);
        Interface& wall =
            NewSurface(element, k == 0 ? "guide" : "internal" + std::to_string(k), PV_TYPE_APERTURE_EXTEND);
        BuildGuide(element, wall, near, far, length);
        Finish(element, wall, {previous});
        wall.reflectOn = false;

        Volume& step = NewVolume(element);
        SetMediumNamed(element, step);
        Set(step, PN_VOLTYP, PV_VOLUME_HOMOGENEOUS);
        CopyGradedIndex(element, step, {PN_RINDPROF, PN_RINDMIN, PN_RINDMAX, PN_VOLSTEPDIST});
        step.setRefIndex(indexMin + (k + 0.5) / steps * (indexMax - indexMin));
        for (Interface* boundary : {&near, &far, &wall})
            boundary->AddVolume(&step);
        SetFrame(step);
        previous = &step;
    }
}

} // namespace

bool BuildLensBranch(OpticElement& element, bool) {
    eParamValue sequence = PV_NONE;
    sParamDesc* sequenceDesc = nullptr;
    const std::optional<double> size = Read<double>(element, PN_SIZ);
    const std::optional<double> fNumber = Read<double>(element, PN_FNUM);
    const std::optional<std::string> mediumName = Read<std::string>(element, PN_MED);
    if (!element.GetParameterValue(PN_SEQ, sequence, &sequenceDesc) || !size || !fNumber ||
        !element.GetParameterp(PN_APSHAP) || !element.GetParameterp(PN_SURFSHAP) || !mediumName)
        return false;

    // The lensmaker's radii of a symmetric and of a plano lens. A lens needs a medium that bends light, and an
    // aperture that its sphere can hold.
    Medium* medium = SimObject::resources().GetMedium(*mediumName);
    if (!medium)
        return false;
    const double index = medium->GetRefractiveIndex();
    const double focalLength = *fNumber * *size;
    const double power = 1.0 / ((index - 1.0) * focalLength);
    const bool symmetric = sequence == PV_SEQUENCE_DCX || sequence == PV_SEQUENCE_DCV;
    const bool plano = sequence == PV_SEQUENCE_PCX || sequence == PV_SEQUENCE_PCV;
    const bool concave = sequence == PV_SEQUENCE_DCV || sequence == PV_SEQUENCE_PCV;
    const double radius = symmetric ? 2.0 / power : plano ? 1.0 / power : -1.0;
    double halfAperture = *size / 2.0;
    if (element.TestParameterValue(PN_APSHAP, PV_APERTURE_SQUARE))
        halfAperture = std::sqrt(2.0 * halfAperture * halfAperture);
    if (!std::isfinite(radius) || radius * radius < halfAperture * halfAperture)
        return false;
    const double sag = radius - std::sqrt(radius * radius - halfAperture * halfAperture);

    Volume& lens = NewVolume(element);
    lens.SetMedium(medium);
    const eParamValue detail = element.GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM);
    const auto makeFace = [&](const char* name, double offset, std::optional<eParamNumber> facing, bool flat) {
        Interface& face = NewSurface(element, name, PV_TYPE_APERTURE_FUNCTION);
        Set(face, PN_APSIZE, *size);
        CopyAsEntered<eParamValue>(element, PN_APSHAP, face);
        if (facing)
            Set(face, PN_FACEMULT, *facing);
        CopyAsEntered<eParamValue>(element, PN_SURFSHAP, face);
        if (flat)
            Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
        Set(face, PN_SPHERRAD, radius);
        Set(face, PN_FNUM, *fNumber / 2.0);
        Set(face, PN_SURFOFFSET, offset);
        Set(face, PN_RDET, detail);
        Finish(element, face, {&lens, Volume::Default()});
    };
    makeFace("inerface1", sag, concave ? NUM_SIGN_MINUS_1 : NUM_SIGN_1, false);
    makeFace("inerface2", -sag, plano ? std::nullopt : std::optional(concave ? NUM_SIGN_1 : NUM_SIGN_MINUS_1), plano);
    return true;
}

bool BuildWaveguideBranch(OpticElement& element, bool) {
    const double size = NumberOf(element, PN_SIZ, 1.0);
    const std::optional<Entered> length = ReadEntered(element, PN_LEN);
    WriteGradedIndexDefaults(element, true);
    const eParamValue kind = element.GetParameterValueOr(PN_VOLTYP, PV_NONE);
    if (kind == PV_VOLUME_HOMOGENEOUS || kind == PV_VOLUME_RADIAL)
        BuildUniformGuide(element, size, length);
    else if (kind == PV_VOLUME_STEPPED)
        BuildSteppedGuide(element, size, length);
    return true;
}

bool BuildObjectBranch(OpticElement& element, bool) {
    eParamValue shape = PV_NONE;
    sParamDesc* shapeDesc = nullptr;
    element.GetParameterValue(PN_OBJSHAP, shape, &shapeDesc);
    const double size = NumberOf(element, PN_SIZ, 1.0);
    const double ratios[] = {NumberOf(element, PN_SHAPRATIO1, 1.0), NumberOf(element, PN_SHAPRATIO2, 1.0),
                             NumberOf(element, PN_SHAPRATIO3, 1.0)};
    WriteGradedIndexDefaults(element, false);

    Volume* body = nullptr;
    const eParamValue kind = element.GetParameterValueOr(PN_VOLTYP, PV_NONE);
    if (kind == PV_VOLUME_HOMOGENEOUS || kind == PV_VOLUME_RADIAL) {
        body = &NewVolume(element);
        SetMediumNamed(element, *body);
        CopyGradedIndex(
            element, *body,
            {PN_VOLTYP, PN_RINDPROF, PN_RINDMIN, PN_RINDMAX, PN_RINDPEAKWID, PN_RINDOFFSET, PN_VOLSTEPDIST});
        Set(*body, PN_COORDSYS, PV_COORDS_SPHERICAL);
        body->SetQuickParameterValue(PN_OBJSHAP, shape, shapeDesc);
        Set(*body, PN_SIZ, size);
        Set(*body, PN_SHAPRATIO1, ratios[0]);
        Set(*body, PN_SHAPRATIO2, ratios[1]);
        Set(*body, PN_SHAPRATIO3, ratios[2]);
        SetFrame(*body);
        body->radius = size / 2.0;
    }
    const eParamValue detail = element.GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM);
    const auto setRatios = [&](Interface& face, int count) {
        for (int i = 0; i < count; ++i)
            Set(face, static_cast<eParamName>(PN_SHAPRATIO1 + i), ratios[i]);
    };

    if (shape == PV_OBJECT_SPHERE) {
        Interface& ball = NewSurface(element, "face1", PV_TYPE_CLOSED_SURFACE);
        ball.SetQuickParameterValue(PN_SURFSHAP, PV_SURFACE_SPHERICAL, shapeDesc);
        Set(ball, PN_RDET, detail);
        Set(ball, PN_SPHERRAD, size / 2.0);
        Set(ball, PN_SIZ, size);
        setRatios(ball, 3);
        Finish(element, ball, {body, Volume::Default()});
    } else if (shape == PV_OBJECT_CYLINDER || shape == PV_OBJECT_BLOCK) {
        const eParamValue outline = shape == PV_OBJECT_CYLINDER ? PV_APERTURE_CIRCLE : PV_APERTURE_SQUARE;
        const double halfLength = ratios[2] * size / 2.0;
        const auto makeEnd = [&](const char* name, double offset) -> Interface& {
            Interface& face = NewSurface(element, name, PV_TYPE_APERTURE_FUNCTION);
            Set(face, PN_APSIZE, size);
            Set(face, PN_SHAPRATIO1, ratios[0]);
            Set(face, PN_SHAPRATIO2, ratios[1]);
            Set(face, PN_APSHAP, outline);
            Set(face, PN_SURFSHAP, PV_SURFACE_FLAT);
            Set(face, PN_SURFOFFSET, offset);
            Set(face, PN_RDET, detail);
            Finish(element, face, {body, Volume::Default()});
            return face;
        };
        Interface& top = makeEnd("face1", halfLength);
        Interface& bottom = makeEnd("face2", -halfLength);
        Interface& side = NewSurface(element, "guide", PV_TYPE_APERTURE_EXTEND);
        Set(side, PN_EXTLENGTH, 2.0 * halfLength);
        setRatios(side, shape == PV_OBJECT_CYLINDER ? 3 : 2);
        Set(side, PN_RDET, detail);
        side.SetGuideInterfaces_outer(&top, &bottom);
        Finish(element, side, {body, Volume::Default()});
    }
    if (body)
        body->UpdateSize();
    return true;
}

void LinkVolumes(OpticElement& element) {
    for (Volume* volume : element.volumes) {
        if (std::string name; volume->GetParameterValue(PN_NAM, name)) {
            ParvoBase::statusLog_p() << "volumeName = " << name << "\n";
            // Through one of the interface's sides, which it takes once and gives up when it goes.
            for (Interface* interface : element.interfaces) {
                const int count = interface->GetCount(PN_VOL);
                for (int occurrence = 1; occurrence <= count; ++occurrence) {
                    Parameter* named = interface->GetParameterOcurrencep(PN_VOL, occurrence);
                    if (std::string text; named && named->getValue(&text) && text == name)
                        interface->AddVolume(volume);
                }
            }
            for (EMSource* source : element.sources) {
                std::string target;
                if (!source->GetParameterValue(PN_VOL, target))
                    continue;
                ParvoBase::statusLog_p() << "source link to volume = " << target << "\n";
                if (target == name)
                    source->SetVolume(volume);
            }
        }
        // The catalogue's media are known by their names.
        if (std::string mediumName; volume->GetParameterValue(PN_MED, mediumName)) {
            if (Medium* medium = SimObject::resources().GetMedium(mediumName))
                volume->SetMedium(medium);
        }
    }
}
