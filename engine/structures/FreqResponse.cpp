#include "engine/structures/FreqResponse.h"

#include "engine/objects/SharedValues.h"
#include "engine/structures/HeldObjects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <ranges>

namespace {

/// The value of a frequency as it was entered, before its multiplier: asking for the descriptor gives it, where
/// dividing the value in hertz might miss it by a bit.
bool ReadEntered(Parameter* frequency, double& entered) {
    sParamDesc* descriptor = nullptr;
    return frequency && frequency->getValue(&entered, &descriptor);
}

} // namespace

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
    double entered = 0.0;
    if (!ReadEntered(frequency, entered))
        return nullptr;
    // What getValue would scale it to.
    const double frequencyHz = entered * Parameter::MultiplierFactor(frequency->getMult());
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

void FreqResponseArray::Keep(const FreqResponseArray& from, Kept& kept) const {
    kept.m_entries.clear();
    if (size() != from.size())
        return;
    std::vector<Kept::Entry> entries;
    entries.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        const FreqResponse& source = *from[i];
        Parameter* frequency = source.GetParameterp(PN_FREQ);
        double entered = 0.0;
        if (!ReadEntered(frequency, entered))
            return;
        const bool own = std::ranges::find(source.GetParameters(), frequency) != source.GetParameters().end();
        Kept::Entry& entry = entries.emplace_back(Kept::Entry{&source,
                                                              source.GetSimObjectID(),
                                                              source.FoundRevisions(),
                                                              frequency,
                                                              own,
                                                              std::bit_cast<std::uint64_t>(entered),
                                                              frequency->getMult(),
                                                              {},
                                                              0.0});
        if (!(*this)[i]->KeepInherited(entry.values))
            return;
        (*this)[i]->GetParameterValue(PN_FREQ, entry.frequencyHz);
    }
    kept.m_entries = std::move(entries);
}

bool FreqResponseArray::TakeKept(const FreqResponseArray& from, const Kept& kept) {
    if (!empty() || kept.m_entries.empty() || from.size() != kept.m_entries.size())
        return false;
    // The passing reads each response's own parameters and what it lends, which its revisions follow, and the value
    // of its frequency, which it lends to none; the shared frequencies stay as they are once made.
    for (std::size_t i = 0; i < from.size(); ++i) {
        const Kept::Entry& entry = kept.m_entries[i];
        const FreqResponse& source = *from[i];
        if (&source != entry.from || source.GetSimObjectID() != entry.fromId ||
            source.FoundRevisions() != entry.revisions)
            return false;
        // Its own parameters as they were, its own frequency is found as it was; one that it inherits may have been
        // handed out since, and is looked for again.
        Parameter* frequency = entry.ownFrequency ? entry.frequency : source.GetParameterp(PN_FREQ);
        double entered = 0.0;
        // The value in hertz that the passing looks for follows from the value as entered and the multiplier.
        if (!ReadEntered(frequency, entered) || frequency != entry.frequency ||
            std::bit_cast<std::uint64_t>(entered) != entry.enteredBits || frequency->getMult() != entry.multiplier)
            return false;
    }
    reserve(from.size());
    for (const Kept::Entry& entry : kept.m_entries) {
        // The passing looks for each frequency among the responses made before it, which reads their frequencies, and
        // finds none of them, as each made its own. Each of them reads its frequency anew whenever asked, and reads
        // what the shared values held when they were kept.
        for (std::size_t made = 0; made < size(); ++made)
            (*this)[made]->frequency = kept.m_entries[made].frequencyHz;
        FreqResponse& response = Append();
        response.ExpectInherited(entry.values.Count());
        response.InheritKept(entry.values);
    }
    return true;
}
