#include "engine/structures/FreqResponse.h"

#include "engine/objects/SharedValues.h"
#include "engine/structures/HeldObjects.h"

#include <cmath>
#include <ranges>

FreqResponse::FreqResponse() : Component("FreqResponse") {
    setQuickSet(true);
}

FreqResponse::FreqResponse(const FreqResponse& other) : Component(other) {
    objTypeStr = "FreqResponse";
    setQuickSet(true);
}

bool FreqResponse::checkParams() {
    if (paramsUpToDate)
        return false;
    GetParameterValue(PN_FREQ, frequency);
    return true;
}

FreqResponse* FreqResponseArray::FindExact(double frequencyHz) const {
    for (const auto& response : *this | std::views::reverse) {
        response->checkParams();
        if (response->GetParameterp(PN_FREQ) && response->frequency == frequencyHz)
            return response.get();
    }
    return nullptr;
}

FreqResponse* FreqResponseArray::FindNearest(double frequencyHz) const {
    FreqResponse* nearest = nullptr;
    for (const auto& response : *this) {
        response->checkParams();
        if (!nearest || std::abs(frequencyHz - response->frequency) < std::abs(frequencyHz - nearest->frequency))
            nearest = response.get();
    }
    return nearest;
}

FreqResponse& FreqResponseArray::Append() {
    FreqResponse& response = *emplace_back(std::make_unique<FreqResponse>());
    response.Initialize();
    return response;
}

FreqResponse* FreqResponseArray::getResponse(eParamNumber frequency, eParamMultiplier multiplier, bool create) {
    FreqResponse* response = FindExact(Parameter::paramNumValues(frequency) * Parameter::MultiplierFactor(multiplier));
    if (response || !create)
        return response;
    response = &Append();
    response->SetQuickParameterValue(PN_FREQ, frequency, PU_HZ, multiplier);
    return response;
}

FreqResponse* FreqResponseArray::getResponse(Parameter* frequency, bool create) {
    return Made(frequency, create, nullptr);
}

FreqResponse* FreqResponseArray::getResponse(Parameter* frequency, SharedValues& shared, std::size_t alsoInherited) {
    return Made(frequency, true, &shared, alsoInherited);
}

FreqResponse* FreqResponseArray::Made(Parameter* frequency, bool create, SharedValues* shared,
                                      std::size_t alsoInherited) {
    // Asking for the descriptor gives the value as it was entered, which dividing the value in hertz might miss by a
    // bit; the value in hertz is what getValue would scale it to.
    double entered = 0.0;
    sParamDesc* descriptor = nullptr;
    if (!frequency || !frequency->getValue(&entered, &descriptor))
        return nullptr;
    const double frequencyHz = entered * Parameter::MultiplierFactor(descriptor->multiplier);
    FreqResponse* response = FindExact(frequencyHz);
    if (response || !create)
        return response;

    response = &Append();
    if (shared) {
        response->ExpectInherited(1 + alsoInherited);
        shared->Lend(*response, PN_FREQ, entered, PU_HZ, frequency->getMult());
    } else
        response->SetQuickParameterValue(PN_FREQ, entered, PU_HZ, frequency->getMult());
    return response;
}

bool FreqResponseArray::hasParamAtFreq(eParamName name, double frequencyHz) const {
    const FreqResponse* nearest = FindNearest(frequencyHz);
    return nearest && nearest->GetParameterp(name);
}

double FreqResponseArray::getParamAtFreq(eParamName name, double frequencyHz) const {
    constexpr double missing = -1.0;
    const FreqResponse* nearest = FindNearest(frequencyHz);
    return nearest ? nearest->GetParameterValueOr(name, missing) : missing;
}

void FreqResponseArray::LoadResponses(SimObject& loader, std::string_view type) {
    LoadHeldObjects(loader, type, *this);
}
