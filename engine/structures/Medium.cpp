#include "engine/structures/Medium.h"

#include <cmath>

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

bool Medium::GetRelPtPbCond_fromFreq(double frequencyGHz, double& absPermittivity, double& relativePermeability,
                                     double& conductivity) const {
    // 1 / (2 pi epsilon0) for a frequency in GHz.
    constexpr double lossPerConductivity = 17.98;
    conductivity = conductivityC * std::pow(frequencyGHz, conductivityD);
    const double real = permittivityA * std::pow(frequencyGHz, permittivityB);
    const double imaginary = lossPerConductivity * conductivity / frequencyGHz;
    absPermittivity = std::sqrt(real * real + imaginary * imaginary);
    relativePermeability = permeability;
    return true;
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
