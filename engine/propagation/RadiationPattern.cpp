#include "engine/propagation/RadiationPattern.h"

#include "engine/geometry/Vec3.h"
#include "engine/propagation/PathLoss.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

constexpr double pi = std::numbers::pi;

struct AxisChoice {
    eParamValue keyword;
    eParamValue synonym;
    std::array<double, 3> main;
    std::array<double, 3> reference;
};

/// The first is the default.
constexpr AxisChoice axisChoices[] = {
    {PV_AXIS_Z, PV_AXIS_SINGLE_Z, {0, 0, 1}, {1, 0, 0}},      {PV_AXIS_X, PV_AXIS_SINGLE_X, {1, 0, 0}, {0, 0, 1}},
    {PV_AXIS_Y, PV_AXIS_SINGLE_Y, {0, 1, 0}, {0, 0, 1}},      {PV_AXIS_XY, PV_AXIS_MIXED_XY, {1, 1, 0}, {0, 0, 1}},
    {PV_AXIS_YZ, PV_AXIS_MIXED_YZ, {0, 1, 1}, {1, 0, 0}},     {PV_AXIS_ZX, PV_AXIS_MIXED_ZX, {1, 0, 1}, {0, 1, 0}},
    {PV_AXIS_XYZ, PV_AXIS_MIXED_XYZ, {1, 1, 1}, {-1, -1, 1}},
};

const AxisChoice& ChooseAxes(eParamValue keyword) {
    for (const AxisChoice& choice : axisChoices) {
        if (keyword == choice.keyword || keyword == choice.synonym)
            return choice;
    }
    return axisChoices[0];
}

int DirectionCount(eParamValue resolution) {
    constexpr int counts[] = {500, 2000, 10000, 50000, 200000};
    const bool known = resolution >= PV_RESOLUTION_VERY_LOW && resolution <= PV_RESOLUTION_VERY_HIGH;
    return counts[(known ? resolution : PV_RESOLUTION_MEDIUM) - PV_RESOLUTION_VERY_LOW];
}

/// The part of the direction across the axis; zero when only rounding errors are left of it.
Vec3 Across(const Vec3& direction, const Vec3& axis) {
    const Vec3 across = PerpendicularPart(direction, axis);
    return Length(across) > 1e-12 * Length(direction) ? across : Vec3();
}

/// Linear in the angle: 3 dB at half the width.
double FallOffDb(double offAxisDegrees, double widthDegrees) {
    if (widthDegrees == RadiationPattern::noFallOff || offAxisDegrees == 0)
        return 0;
    return 3 * std::abs(offAxisDegrees) / std::abs(widthDegrees / 2);
}

CoordQUICK PositionOf(const CoordQUICK& member) {
    return member;
}

CoordQUICK PositionOf(const Coordinates* member) {
    return CoordQUICK(*member);
}

/// The array factor's sum over the members, given as points or as the array's own.
template <class Members>
double ArraySum(const Members& members, const VectorQUICK& direction, const VectorQUICK& steering, double wavelength) {
    double sum = 0;
    for (const auto& member : members) {
        const CoordQUICK position = PositionOf(member);
        sum += std::cos(2 * pi * (position.Dot(direction) - position.Dot(steering)) / wavelength);
    }
    return sum;
}

/// A device or a pipe might never end, so it reads like a missing file.
std::ifstream OpenPlainFile(const std::string& fileName) {
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error) ? std::ifstream(fileName) : std::ifstream();
}

} // namespace

RadiationPattern::RadiationPattern() {
    objTypeStr = "RadiationPattern";
    hasLayout = true;
    renderWithParent = true;
}

void RadiationPattern::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(mainAxis);
    ForgetRemoved(refAxis);
    ForgetRemoved(directionArray);
    paramsUpToDate = false;
}

bool RadiationPattern::isPatternFile(std::string_view fileName) {
    return fileName.find(".pat") != std::string_view::npos || fileName.find(".apf") != std::string_view::npos;
}

bool RadiationPattern::setRadPatternArray(Array* array) {
    boundArray = array;
    return true;
}

bool RadiationPattern::checkParams() {
    if (boundArray)
        boundArray->checkParams();
    if (paramsUpToDate)
        return true;

    GetParameterValue(PN_SIZ, patternSize);
    gainMax = GetParameterValueOr(PN_GAINTX, 1.0);
    gainMin = GetParameterValueOr(PN_GAINMIN, gainMax);
    halfBeamWidthHoriz = GetParameterValueOr(PN_HPBWH, noFallOff);
    halfBeamWidthVert = GetParameterValueOr(PN_HPBWV, noFallOff);
    patternType = GetParameterValueOr(PN_RPAT, PV_NONE);
    GetParameterValue(PN_RPFIL, patternFileName);
    if (patternType == PV_PATTERN_FROM_FILE && !ReadPatternFile())
        return false;
    radSourceSize = GetParameterValueOr(PN_SRCSIZ, Parameter::paramNumValues(NUM_SIZE_0_5));
    wavelength = GetParameterValueOr(PN_LMDA, -1.0);

    const auto& [keyword, synonym, main, reference] = ChooseAxes(GetParameterValueOr(PN_RPATAX, PV_AXIS_Z));
    m_ownAxes = {DirQUICK(main[0], main[1], main[2]), DirQUICK(reference[0], reference[1], reference[2])};
    SetAxis(mainAxis, m_ownAxes.main);
    SetAxis(refAxis, m_ownAxes.reference);
    SetUpDirectionArray();
    paramsUpToDate = true;
    return true;
}

bool RadiationPattern::ReadPatternFile() {
    PatternFacts facts;
    bool wellFormed = true;
    if (patternFileName.find(".pat") != std::string::npos) {
        std::ifstream file = OpenPlainFile(patternFileName);
        wellFormed = ReadPatFile(file, m_cuts, facts, std::cout);
    }
    if (wellFormed && patternFileName.find(".apf") != std::string::npos) {
        if (std::ifstream file = OpenPlainFile(patternFileName); file.is_open())
            ReadApfFile(file, facts.gainMaxDb.value_or(gainMax), m_cuts, facts);
    }

    if (facts.gainMaxDb) {
        gainMax = *facts.gainMaxDb;
        SetQuickParameterValue(PN_GAINTX, gainMax, PU_NON, PM_ONE);
    }
    if (facts.gainMinDb)
        SetQuickParameterValue(PN_GAINMIN, *facts.gainMinDb, PU_NON, PM_ONE);
    if (facts.wavelengthM)
        SetQuickParameterValue(PN_LMDA, *facts.wavelengthM, PU_M, PM_ONE);
    return wellFormed;
}

void RadiationPattern::SetAxis(Direction*& axis, const VectorQUICK& value) {
    if (!axis)
        axis = AddChild(std::make_unique<Direction>(3));
    axis->Transformed(false);
    axis->Copy(value);
    // At once, or a turned element would radiate differently in its first run and in the later ones.
    axis->ApplyTransformation(true);
}

void RadiationPattern::SetUpDirectionArray() {
    if (!directionArray)
        directionArray = CreateChild<Array>();
    const int count = DirectionCount(GetParameterValueOr(PN_RPATRES, PV_RESOLUTION_MEDIUM));
    directionArray->SetQuickParameterValue(PN_ARRTYP, PV_SOURCE_POINT, PU_NON, PM_ONE);
    directionArray->SetQuickParameterValue(PN_ARRSHA, PV_LAYOUT_CIRCLE_FULL, PU_NON, PM_ONE);
    directionArray->SetQuickParameterValue(PN_SIZ, patternSize, PU_NON, PM_ONE);
    directionArray->SetQuickParameterValue(PN_CNT, count, PU_NON, PM_ONE);
    directionArray->SetQuickParameterValue(PN_ANG, NUM_ANGLE_360, PU_NON, PM_ONE);
}

double RadiationPattern::DipoleGainDb(const VectorQUICK& direction, const Axes& axes, double alongAxisDb) const {
    constexpr double axisConeRadians = 0.01;
    const double theta = DegreesToRadians(direction.Angle(axes.main));
    if (theta < axisConeRadians || pi - theta < axisConeRadians)
        return alongAxisDb;
    const double halfLength = pi * radSourceSize;
    const double field = (std::cos(halfLength * std::cos(theta)) - std::cos(halfLength)) / std::sin(theta);
    return gainMax + ToDecibels(field * field);
}

double RadiationPattern::BeamGainDb(const VectorQUICK& direction, const Axes& axes) const {
    const double verticalDb = FallOffDb(direction.Angle(axes.main) - 90, halfBeamWidthVert);
    const double horizontalDb =
        FallOffDb(AngleDegrees(Across(direction, axes.main), axes.reference), halfBeamWidthHoriz);
    return std::max(gainMax - verticalDb - horizontalDb, gainMin);
}

double RadiationPattern::FileRatio(const VectorQUICK& direction, const Axes& axes) const {
    const Vec3 across = Across(direction, axes.main);
    const double offBoresight = AngleDegrees(across, axes.reference);
    const bool clockwise = Dot(across, Cross(axes.main, axes.reference)) < 0;
    return m_cuts.Ratio(clockwise ? 360 - offBoresight : offBoresight, direction.Angle(axes.main) - 90);
}

std::span<Coordinates* const> RadiationPattern::BoundMembers() {
    m_members.clear();
    if (!boundArray || !boundArray->direction || wavelength == 0 ||
        !boundArray->getPositions(m_members, false, nullptr, nullptr, Array::ownSpacing))
        m_members.clear();
    return m_members;
}

bool RadiationPattern::getIntensityDB(const MatrixTemplate<double>& direction, double& gainDb) {
    return getIntensityDB(CoordQUICK(direction), gainDb);
}

template <class Members>
bool RadiationPattern::GainDb(const VectorQUICK& direction, const Axes& axes, const Members& members,
                              const VectorQUICK& steering, double& gainDb) const {
    if (patternType == PV_PATTERN_DIPOLE)
        gainDb = DipoleGainDb(direction, axes, gainMax + floorDb);
    else if (patternType == PV_PATTERN_HPBW)
        gainDb = BeamGainDb(direction, axes);
    else if (patternType == PV_PATTERN_FROM_FILE)
        gainDb = gainMax + ToDecibels(FileRatio(direction, axes));

    if (!members.empty()) {
        const double field = ArraySum(members, direction, steering, wavelength) / static_cast<double>(members.size());
        gainDb += ToDecibels(field * field);
        return true;
    }
    return patternType >= PV_PATTERN_OMNIDIRECTIONAL && patternType <= PV_PATTERN_FROM_FILE;
}

bool RadiationPattern::getIntensityDB(const VectorQUICK& direction, double& gainDb) {
    const bool read = checkParams();
    gainDb = gainMax;
    if (!read)
        return false;
    const std::span<Coordinates* const> members = BoundMembers();
    const CoordQUICK steering = members.empty() ? CoordQUICK(3) : CoordQUICK(*boundArray->direction);
    return GainDb(direction, {DirQUICK(*mainAxis), DirQUICK(*refAxis)}, members, steering, gainDb);
}

RadiationPattern::Gains RadiationPattern::FixedGains() {
    Gains gains(*this);
    gains.m_read = checkParams();
    if (!gains.m_read)
        return gains;
    gains.m_axes = {DirQUICK(*mainAxis), DirQUICK(*refAxis)};
    for (const Coordinates* member : BoundMembers())
        gains.m_members.emplace_back(*member);
    if (!gains.m_members.empty())
        gains.m_steering = CoordQUICK(*boundArray->direction);
    return gains;
}

bool RadiationPattern::Gains::Db(const VectorQUICK& direction, double& gainDb) const {
    gainDb = m_pattern->gainMax;
    return m_read && m_pattern->GainDb(direction, m_axes, m_members, m_steering, gainDb);
}

bool RadiationPattern::getIntensitiesDB(const std::vector<Coordinates*>& directions, std::vector<double>& values) {
    std::vector<VectorQUICK> light;
    for (const Coordinates* direction : directions)
        light.push_back(CoordQUICK(*direction));
    return getIntensitiesDB(light, values);
}

bool RadiationPattern::getIntensitiesDB(const std::vector<VectorQUICK>& directions, std::vector<double>& values) {
    if (!checkParams())
        return false;
    if (patternType != PV_NONE && (patternType < PV_PATTERN_OMNIDIRECTIONAL || patternType > PV_PATTERN_FROM_FILE))
        return false;
    if (patternType == PV_PATTERN_FROM_FILE && m_cuts.horizontalSlice.values.empty())
        return true;

    std::vector<CoordQUICK> members;
    for (const Coordinates* member : BoundMembers())
        members.emplace_back(*member);
    CoordQUICK centre(3);
    for (const CoordQUICK& member : members)
        centre.PlusProd(member, 1.0 / static_cast<double>(members.size()));
    for (CoordQUICK& member : members)
        member -= centre;

    for (const VectorQUICK& direction : directions) {
        double value = 1;
        if (patternType == PV_PATTERN_DIPOLE)
            value = DipoleGainDb(direction, m_ownAxes, 0);
        else if (patternType == PV_PATTERN_HPBW)
            value = BeamGainDb(direction, m_ownAxes);
        else if (patternType == PV_PATTERN_FROM_FILE)
            value = FileRatio(direction, m_ownAxes);
        values.push_back(
            std::max(value, 0.0) *
            (members.empty() ? 1
                             : std::abs(ArraySum(members, direction, CoordQUICK(*boundArray->direction), wavelength))));
    }
    return true;
}

bool RadiationPattern::getPatternDirSet(std::vector<Coordinates*>& directions, std::vector<triLink*>& triangles) {
    return checkParams() && directionArray->getPositions(directions, false, &triangles, nullptr, Array::ownSpacing);
}

std::optional<ArrayPositions> RadiationPattern::getPatternDirSet() {
    return checkParams() ? directionArray->MakePositions() : std::nullopt;
}
