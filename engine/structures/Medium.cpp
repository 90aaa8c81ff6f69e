#include "engine/structures/Medium.h"

#include <cmath>
#include <numbers>

namespace {

double ValueNearest(const std::map<double, double>& table, double frequency) {
    auto upper = table.lower_bound(frequency);
    if (upper == table.end())
        --upper;
    const auto lower = upper == table.begin() ? upper : std::prev(upper);
    return std::abs(frequency - upper->first) > std::abs(frequency - lower->first) ? lower->second : upper->second;
}

} // namespace

Medium::Medium(const char* mediumName) : nameGiven(mediumName != nullptr) {
    objTypeStr = "Medium";
    if (mediumName)
        SetName(mediumName);
}

bool Medium::SetRelPtPbCond(double a, double b, double relativePermeability, double c, double d) {
    permittivityA = a;
    permittivityB = b;
    permeability = relativePermeability;
    conductivityC = c;
    conductivityD = d;
    return true;
}

Medium::Permittivity Medium::PermittivityAt(double frequencyGHz) const {
    // 1 / (2 pi epsilon0) for a frequency in GHz.
    constexpr double lossPerConductivity = 17.98;
    const double conductivity = conductivityC * std::pow(frequencyGHz, conductivityD);
    return {permittivityA * std::pow(frequencyGHz, permittivityB), lossPerConductivity * conductivity / frequencyGHz,
            conductivity};
}

bool Medium::GetRelPtPbCond_fromFreq(double frequencyGHz, double& absPermittivity, double& relativePermeability,
                                     double& conductivity) const {
    const Permittivity permittivity = PermittivityAt(frequencyGHz);
    absPermittivity =
        std::sqrt(permittivity.real * permittivity.real + permittivity.imaginary * permittivity.imaginary);
    relativePermeability = permeability;
    conductivity = permittivity.conductivity;
    return true;
}

double Medium::AttenuationDBPerM(double frequencyGHz) const {
    // A plane wave's field falls as exp(-k0 q z), where q is the size of the imaginary part of sqrt(eps' - j eps'')
    // and k0 the wave number in vacuum. The dB per neper is rounded as the material table's source rounds it.
    constexpr double dBPerNeper = 8.686;
    constexpr double vacuumSpeedMPerS = 299792458.0;
    const auto [real, imaginary, conductivity] = PermittivityAt(frequencyGHz);
    // The root of x - j y is p - j q with p^2 - q^2 = x and 2 p q = y. Taking the larger of p and q from the magnitude
    // and the other from 2 p q = y stays exact both for a dielectric (q << p) and for a metal (q close to p).
    const double larger = std::sqrt((std::hypot(real, imaginary) + std::abs(real)) / 2);
    const double q = real < 0 ? larger : larger > 0 ? std::abs(imaginary) / (2 * larger) : 0.0;
    const double wavenumberPerM = 2 * std::numbers::pi * frequencyGHz * 1e9 / vacuumSpeedMPerS;
    return dBPerNeper * wavenumberPerM * q;
}

bool Medium::SetRefractiveIndex(double index) {
    refractiveIndex = index;
    return true;
}

double Medium::GetRefractiveIndex() const {
    if (fixedIndex)
        return refractiveIndex;
    double absPermittivity = 0.0;
    double relativePermeability = 0.0;
    double conductivity = 0.0;
    GetRelPtPbCond_fromFreq(1.0, absPermittivity, relativePermeability, conductivity);
    return std::sqrt(absPermittivity * relativePermeability);
}

bool Medium::SetTransRef(double frequency, double transmission, double reflection) {
    transmissionByFreq[frequency] = transmission;
    reflectionByFreq[frequency] = reflection;
    return true;
}

bool Medium::GetTransRef(double frequency, double& transmission, double& reflection) const {
    if (transmissionByFreq.empty() || reflectionByFreq.empty())
        return false;
    transmission = ValueNearest(transmissionByFreq, frequency);
    reflection = ValueNearest(reflectionByFreq, frequency);
    return true;
}

bool Medium::DeriveIndex() {
    nameGiven = false;
    fixedIndex = false;
    return SetRefractiveIndex(1.0);
}

bool Medium::Initialize() {
    SimObject::Initialize();
    return DeriveIndex();
}

bool Medium::Empty() {
    statusLog_p() << "Medium::Empty\n";
    Component::Empty();
    return DeriveIndex();
}

bool Medium::LoadAsParameters(std::string_view type) {
    std::vector<Parameter*> loaded;
    LoadVectorFromMap(&loaded, type);
    for (Parameter* parameter : loaded)
        AddParameter(parameter);
    return !loaded.empty();
}

bool Medium::FromXml(CElement* element) {
    statusLog_p() << "Medium::FromXml\n";
    if (!Component::FromXml(element))
        return false;
    nameGiven = LoadAsParameters("Name");
    fixedIndex = LoadAsParameters("RefractiveIndex");
    if (fixedIndex)
        GetParameterValue(PN_RIND, refractiveIndex);
    return true;
}

bool Medium::ToXml(CElement* element, bool compact) {
    statusLog_p() << "Medium::ToXml\n";
    element->setAttribute(A_COMPTYP, "Medium");
    return Component::ToXml(element, compact);
}
