#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/ObjectMemory.h"

#include <memory>
#include <vector>

class SharedValues;

/// A structure's losses at one frequency: PN_FREQ with any of PN_REFLOSS, PN_TRANSLOSS and PN_VOLLOSS.
class FreqResponse : public Component {
public:
    FreqResponse();
    FreqResponse(const FreqResponse& other);

    bool QuickSetToChildren(bool) override { return true; }
    bool QuickSetFromChildren() override { return true; }
    bool checkParams() override;

    /// Hz, as checkParams last read it.
    double frequency = 0.0;
};

/// The responses of one structure, in the order in which they came. They are no object's children, except while they
/// are being saved. The list's room comes from the scene's small blocks, as each of a building's walls has one.
class FreqResponseArray : public ObjectMemory::Vector<std::unique_ptr<FreqResponse>> {
public:
    /// The last response of exactly that frequency; with `create`, a new one when there is none.
    FreqResponse* getResponse(eParamNumber frequency, eParamMultiplier multiplier, bool create);
    FreqResponse* getResponse(Parameter* frequency, bool create);
    /// The same with `create`, where a new response reads its frequency from the shared values, and has room for as
    /// many more inherited names as it is to take.
    FreqResponse* getResponse(Parameter* frequency, SharedValues& shared, std::size_t alsoInherited);

    /// Only the response nearest in frequency is asked, the earlier one on a tie.
    bool hasParamAtFreq(eParamName name, double frequencyHz) const;
    /// -1 when that response lacks the parameter.
    double getParamAtFreq(eParamName name, double frequencyHz) const;

    /// Replaces the responses by those that `loader`, in its FromXml, has filed under the type.
    void LoadResponses(SimObject& loader, std::string_view type = "FreqResponse");

private:
    FreqResponse* FindExact(double frequencyHz) const;
    FreqResponse* FindNearest(double frequencyHz) const;
    FreqResponse& Append();
    FreqResponse* Made(Parameter* frequency, bool create, SharedValues* shared, std::size_t alsoInherited = 0);
};
