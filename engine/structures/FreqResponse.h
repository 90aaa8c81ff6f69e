#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/ObjectMemory.h"

#include <array>
#include <cstdint>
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

    /// What the responses of a wall were given from a table of losses, each of the table's responses having made one
    /// of its own, with shared frequencies: a building's walls take the same values from the same table one after
    /// another. A copy holds nothing.
    class Kept {
    public:
        Kept() = default;
        Kept(const Kept&) {}
        Kept& operator=(const Kept&) = delete;

        void Clear() { m_entries.clear(); }

    private:
        friend class FreqResponseArray;
        /// A response of the table as it stood, and what the response made from it inherited.
        struct Entry {
            const FreqResponse* from;
            int fromId;
            std::array<std::uint64_t, 2> revisions;
            Parameter* frequency;
            /// The frequency is the response's own parameter, which only a change to its own parameters, which its
            /// revisions follow, can replace as the one found.
            bool ownFrequency;
            std::uint64_t enteredBits;
            eParamMultiplier multiplier;
            Component::InheritedValues values;
            /// What the response made from it reads as its frequency (see FreqResponse::checkParams), from the shared
            /// values, which stay as they are; 0, as a new response holds, where it reads none.
            double frequencyHz;
        };
        std::vector<Entry> m_entries;
    };
    /// Keeps what this array was given from `from` by OpticElement::passLossValues with shared values, where each
    /// response of `from` made one here, in its order, that has nothing of its own; keeps nothing otherwise.
    void Keep(const FreqResponseArray& from, Kept& kept) const;
    /// Gives this array, which is empty, what `kept` holds, where `from` stands as it did when it was kept: each
    /// response as that passing would make it, with the same ids. False, having done nothing, otherwise.
    bool TakeKept(const FreqResponseArray& from, const Kept& kept);

private:
    FreqResponse* FindExact(double frequencyHz) const;
    FreqResponse* FindNearest(double frequencyHz) const;
    FreqResponse& Append();
    FreqResponse* Made(Parameter* frequency, bool create, SharedValues* shared, std::size_t alsoInherited = 0);
};
