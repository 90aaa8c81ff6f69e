#pragma once

#include "engine/objects/ParameterTable.h"
#include "engine/objects/SimObject.h"
#include "engine/parameters/Parameter.h"

#include <array>
#include <cstdint>

/// An object whose values are Parameter children, found by name. Where a name occurs several times, the operations that
/// take only a name mean its first occurrence.
///
/// The typed operations take whatever Parameter's getValue, setValue and testValue take.
class Component : public SimObject {
public:
    static constexpr int noIndex = -1;

    Component();
    /// Copies the parameters too, and no other children.
    Component(const Component& other);
    ~Component() override;

    // Finding parameters; null when there is none. An inherited parameter (see InheritParameters) is found too, and
    // belongs to the component that it comes from: change it through the operations below, never through the pointer.

    Parameter* GetParameterp(eParamName parameterName) const;
    /// By the name shown to the user. A text that is no such name finds PN_UNK.
    Parameter* GetParameterp(std::string_view guiName) const;
    /// Counts from 1.
    Parameter* GetParameterOcurrencep(eParamName parameterName, int occurrence) const;
    Parameter* GetParameterIndexp(eParamName parameterName, int index) const;
    /// Whether every name finds here the very parameter that it finds in `other`: neither has parameters of its own,
    /// and both inherit the same values under the same names. False where it is not known.
    bool FindsAsIn(const Component& other) const;
    /// Tells apart the lists of values that components were given in one step (see InheritParameters), where a
    /// component has no parameter of its own and all that it inherits is one such list, unchanged since: two that
    /// give the same number find the very same parameter under every name. 0 where that is not known.
    std::uint64_t GivenValuesSource() const;
    int GetCount(eParamName parameterName) const;
    int GetMinIndex(eParamName parameterName) const;
    int GetMaxIndex(eParamName parameterName) const;
    /// Its own, ordered by name; inherited ones are not among them.
    std::span<Parameter* const> GetParameters() const { return parList.All(); }
    /// From the scene's small blocks, as the table of parameters is: every component of a scene has a few.
    using ParameterList = ObjectMemory::Vector<Parameter*>;
    const ParameterList* GetQuickParameters() const { return &quickParameterList; }

    // Adding and removing

    /// Makes it a child, and so takes ownership.
    bool AddParameter(Parameter* parameter, bool addToList = true);
    Parameter* AddParameter(std::unique_ptr<Parameter> parameter, bool addToList = true);
    /// Offers a parameter that has been added already in the quick editor.
    bool AddQuickParameter(Parameter* parameter);
    bool RemoveParameter(Parameter* parameter);
    bool RemoveParameter(eParamName parameterName);
    /// Copies the value, multiplier and index into the target's parameter; where it has none, it gets a quick-set copy.
    /// False when the source has none.
    static bool PassParameter(eParamName parameterName, const Component* from, Component* to);
    /// Does what PassParameter does for each name, except that where this component has no parameter of the name, it
    /// reads the first of `from` instead of a copy, until `from` changes it through its own operations, edits or
    /// removes it, or goes: from then on it reads a copy of what the parameter was, which all that inherited it share.
    /// A change through this component gives it its own copy first, with the id that PassParameter's copy would have
    /// taken here, so that the ids of all other objects stay what they were. The walls of a large building would
    /// otherwise hold millions of copies of the same few values.
    void InheritParameters(Component& from, std::span<const eParamName> names);
    /// What InheritParameters gave for each list of names that a maker asks for again and again, of lenders that are
    /// each new but were given the same values: the walls of a building, for their faces. A copy holds nothing.
    class Inheritances {
    public:
        Inheritances();
        Inheritances(const Inheritances&);
        Inheritances& operator=(const Inheritances&) = delete;
        ~Inheritances();

    private:
        friend class Component;
        struct Kept;
        Kept* Find(std::span<const eParamName> names);
        Kept* Add(std::span<const eParamName> names);
        std::vector<std::unique_ptr<Kept>> m_kept;
    };
    /// The same as InheritParameters(from, names), done at once when `from` has none of the names of its own and was
    /// given what it inherits in the same way as the lender that `last` saw asked for these names last.
    void InheritParameters(Component& from, std::span<const eParamName> names, Inheritances& last);
    /// All that one component inherits, for others that a maker knows to be given the very same values by the very
    /// same steps: the faces of a building's walls take theirs in five, which this makes one. A copy holds nothing.
    class InheritedValues {
    public:
        InheritedValues();
        InheritedValues(const InheritedValues&);
        InheritedValues& operator=(const InheritedValues&) = delete;
        InheritedValues(InheritedValues&&) noexcept;
        InheritedValues& operator=(InheritedValues&&) noexcept;
        ~InheritedValues();

        /// How many values it holds.
        std::size_t Count() const;
        void Clear();

    private:
        friend class Component;
        struct Held;
        std::unique_ptr<Held> m_held;
    };
    /// Keeps what the component inherits, in its order. False, keeping nothing, where it has a parameter of its own,
    /// lends one or inherits nothing.
    bool KeepInherited(InheritedValues& kept) const;
    /// Inherits what `kept` holds, as the steps that gave it to the component that it was kept from would, where this
    /// component has nothing of its own and inherits nothing yet: the same values in the same order, each with the id
    /// that those steps would reserve for it here. False, having done nothing, otherwise.
    bool InheritKept(const InheritedValues& kept);
    /// Changes whenever what an heir would find here may have: a parameter of its own joined or left, or what it lends
    /// or inherits changed. A value set in place on a parameter of its own that it lends to none does not count.
    std::array<std::uint64_t, 2> FoundRevisions() const;
    /// The first parameter of the name, for changing it: one that is inherited becomes this component's own first.
    Parameter* OwnParameter(eParamName parameterName);
    /// Room for this many more parameters of its own, for a maker that knows how many it is about to add: each list
    /// then grows once, to what it needs, rather than in steps.
    void ExpectParameters(std::size_t count);
    /// Room for this many more inherited names, for a maker that knows how many the component is about to inherit,
    /// in however many calls.
    void ExpectInherited(std::size_t count);
    /// How many names are read from other components.
    int InheritedCount() const;
    /// To be called before a parameter of the name changes or goes other than through this component's operations:
    /// those that inherit it keep what it is now.
    void HandOut(eParamName parameterName);

    // Values

    /// Scaled by the parameter's multiplier, unless the descriptor is asked for.
    template <class T>
    bool GetParameterValue(eParamName parameterName, T& value, sParamDesc** desc = nullptr) const {
        Parameter* parameter = GetParameterp(parameterName);
        if (!parameter || !parameter->getValue(&value, desc))
            return false;
        if (desc)
            *desc = parameter->getDesc();
        return true;
    }

    /// The scaled value, or the fallback when there is none.
    template <class T>
    T GetParameterValueOr(eParamName parameterName, T fallback) const {
        // Returned by name, as a choice of two values would copy a text that it could move.
        T value = fallback;
        if (!GetParameterValue(parameterName, value))
            return fallback;
        return value;
    }

    template <class T>
    bool GetParameterIndexValue(eParamName parameterName, int index, T& value, sParamDesc** desc = nullptr) const {
        Parameter* parameter = GetParameterIndexp(parameterName, index);
        return parameter && parameter->getValue(&value, desc);
    }

    template <class T>
    bool TestParameterValue(eParamName parameterName, T value) const {
        Parameter* parameter = GetParameterp(parameterName);
        return parameter && parameter->testValue(value);
    }

    /// Makes the parameter when it is missing. Always overwrites the units and the multiplier.
    template <class T>
    Parameter* SetParameterValue(eParamName parameterName, T value, eParamUnits units = PU_NON,
                                 eParamMultiplier multiplier = PM_NONE, int index = noIndex) {
        // A building sets every wall's values on the element, most often to what they are already.
        if (const auto own = index == noIndex ? parList.Find(parameterName) : std::span<Parameter* const>();
            !own.empty() && own.front()->Holds(value) && IsSettled(parameterName, *own.front(), units, multiplier))
            return Restate(own.front());
        if (Parameter* lent = index == noIndex ? LentToSet(parameterName) : nullptr) {
            // Others read it: what they read is copied only if the setting changes it.
            const Parameter::Earlier earlier = lent->Remember();
            lent->setValue(value);
            Describe(lent, parameterName, units, multiplier, index);
            return SetLent(lent, earlier);
        }
        Parameter* parameter = FindOrMakeParameter(parameterName, index);
        parameter->setValue(value);
        return Describe(parameter, parameterName, units, multiplier, index);
    }

    /// Sets the value and offers it in the quick editor.
    template <class T>
    Parameter* SetQuickParameterValue(eParamName parameterName, T value, eParamUnits units = PU_NON,
                                      eParamMultiplier multiplier = PM_NONE, int index = noIndex) {
        Parameter* parameter = SetParameterValue(parameterName, std::move(value), units, multiplier, index);
        AddQuickParameter(parameter);
        return parameter;
    }

    /// With the descriptor's units and multiplier; without one, PU_NON and PM_ONE.
    template <class T>
    Parameter* SetQuickParameterValue(eParamName parameterName, T value, const sParamDesc* desc, int index = noIndex) {
        return SetQuickParameterValue(parameterName, std::move(value), desc ? desc->units : PU_NON,
                                      desc ? desc->multiplier : PM_ONE, index);
    }

    /// Changes only a parameter that exists. PU_NON and PM_NONE leave the units and the multiplier as they are.
    template <class T>
    Parameter* UpdateParameterValue(eParamName parameterName, T value, eParamUnits units = PU_NON,
                                    eParamMultiplier multiplier = PM_NONE) {
        Parameter* parameter = OwnParameter(parameterName);
        if (!parameter)
            return nullptr;
        parameter->setValue(value);
        return FinishUpdate(parameter, units, multiplier);
    }

    Parameter* UpdateParameterUnits(eParamName parameterName, eParamUnits units);
    Parameter* UpdateParameterMult(eParamName parameterName, eParamMultiplier multiplier);
    Parameter* UpdateParameterIndex(eParamName parameterName, int index);
    /// Sets the range of keywords that the parameter may hold.
    Parameter* SetParameterValRange(eParamName parameterName, int minKey, int maxKey);

    bool BackupParameters();
    /// Writes the backed-up values back by name and index, and drops the backup.
    bool RestoreParameters();

    /// Moves one coordinate to the grid; a value rounds away from zero from 0.51 gaps on. False for a bad axis.
    static bool snapPoint(Coordinates* point, int axis, double gap);

    // Hooks

    /// A parameter was changed from outside.
    virtual bool ParamUpdated() { return false; }
    virtual bool RemoveQuickSetParams() { return false; }
    /// Deletes every child but the layout and the quick-set items. Always false.
    virtual bool LeaveOnlyQuickSetParams();
    /// Recomputes what the class derives from its parameters, when paramsUpToDate is false.
    virtual bool checkParams() { return false; }

    bool Empty() override;
    bool FromXml(CElement* element) override;
    /// Writes what it inherits too, as the copies that it stands for, which it then keeps.
    bool ToXml(CElement* element, bool compact) override;
    bool CheckEq(SimObject* other) override;
    bool IsQuickSetParam(int id) override;
    bool IsReSimParam(int parameterName) override;
    bool Print() override;

    // The captions and icons of edit commands and the captions of edit options; empty where there is none

    static std::string_view componentEditStrings(int command);
    static std::string_view componentEditIconBase(int command);
    static std::string_view componentEditIconTop(int command);
    static std::string_view componentEditOptionStrings(int option);
    /// From then on all four read as empty.
    static bool ClearStaticSpace();

    /// Cleared by every change of a parameter through this component, and set by checkParams.
    bool paramsUpToDate = false;

protected:
    /// As SimObject's: the subclass's type.
    explicit Component(StaticText typeName);

    void ChildrenRemoved() override;

    /// Set by a class whose parameters must stay in the order in which they were set or inherited, in its children
    /// and so in its file, where all of them are inherited: the first inherited value that it makes its own makes all
    /// the others its own too, in their order, which is also the order of their ids.
    bool ownsInheritedTogether = false;

    ParameterTable parList;
    ParameterList parameterList; ///< In order of arrival.
    ParameterList quickParameterList;
    std::unique_ptr<ObjectRenderList> renderDataCache; ///< Null until a subclass builds its records.

private:
    struct LentValue;
    struct Heritage;

    /// The parameters of the name: its own, or else the one that it inherits.
    std::span<Parameter* const> Named(eParamName parameterName) const;
    Heritage& MakeHeritage();
    /// InheritParameters for an heir that has none of the names yet, from what the lender gave last for the same
    /// names, when nothing that finding them reads has changed since. False where it does nothing.
    bool InheritGiven(const Component& from, std::span<const eParamName> names);
    /// What a new quick-set value, its own parameter or one that it inherits, changes in the component's state.
    void NoteQuickSetAdded() {
        isQuickSet = true;
        updateQuickSet = true;
        paramsUpToDate = false;
    }
    /// InheritParameters name by name. True when every name that the lender had was added as new.
    bool FindAndInherit(Component& from, std::span<const eParamName> names);
    /// Room for this many more inherited names; the index of the first.
    std::size_t PrepareToInherit(std::size_t count);
    /// For the inherited values from `firstNew` on.
    void ReserveInheritedIds(std::size_t firstNew);
    /// Keeps what an heir was given for the names, when it was given all of them as new values: its lent values from
    /// `firstNew` on. False where it keeps nothing.
    bool RememberGiven(std::span<const eParamName> names, const Heritage& heir, std::size_t firstNew);
    /// The value of its own parameter of the name, `own` (the first), as another component may read it.
    std::shared_ptr<LentValue> Lend(eParamName parameterName, Parameter* own);
    /// Stops inheriting the name.
    void Forget(eParamName parameterName);
    /// After a setting: lets the heirs read the parameter itself again when it equals what was handed out.
    void LendAgainIfUnchanged(Parameter* parameter);
    /// Makes the inherited value of the name its own, and all the others with it where ownsInheritedTogether is set.
    void Materialize(eParamName parameterName);
    void MaterializeOne(eParamName parameterName);
    /// One that it makes has its name, without the name's defaults: the caller describes it (Describe) next.
    Parameter* FindOrMakeParameter(eParamName parameterName, int index);
    /// The parameter that others read under this name, when it is the one that a setting would change; null
    /// otherwise. Setting it then is as handing it out and lending it again where it is unchanged, which copies it
    /// for those others only when it does change.
    Parameter* LentToSet(eParamName parameterName);
    Parameter* SetLent(Parameter* parameter, const Parameter::Earlier& earlier);
    /// Whether a setting without an index, with these units and this multiplier, of its own first parameter of a name
    /// may change nothing but the parameter's value: it has no index, these units and multiplier, no children and no
    /// choices of its own, and is not in the midst of being handed out, nor lent as a copy.
    bool IsSettled(eParamName parameterName, const Parameter& first, eParamUnits units,
                   eParamMultiplier multiplier) const;
    /// What a setting of a settled parameter to the value that it holds does still: the name's defaults are applied
    /// again, and the component's derived values are out of date.
    Parameter* Restate(Parameter* parameter);
    Parameter* Describe(Parameter* parameter, eParamName parameterName, eParamUnits units, eParamMultiplier multiplier,
                        int index);
    Parameter* ParameterToChange(eParamName parameterName);
    Parameter* FinishUpdate(Parameter* parameter, eParamUnits units, eParamMultiplier multiplier);
    void FileLoadedParameters(const std::vector<Parameter*>& loaded);

    std::vector<std::unique_ptr<Parameter>> backupList;
    std::unique_ptr<Heritage> m_heritage; ///< Only for a component that inherits or lends parameters.
};
