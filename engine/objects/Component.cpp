#include "engine/objects/Component.h"

#include "engine/geometry/Coordinates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

/// The least or the greatest index. A parameter without one starts the search anew.
template <class Better>
int ExtremeIndex(std::span<Parameter* const> parameters, Better better) {
    int extreme = Component::noIndex;
    for (const Parameter* parameter : parameters) {
        if (extreme == Component::noIndex || better(parameter->GetIndex(), extreme))
            extreme = parameter->GetIndex();
    }
    return extreme;
}

} // namespace

/// A parameter as the components that inherit it see it: the lender's own, until that is about to change or go, and
/// from then on a copy of what it was. So a write costs one copy, however many read the value.
struct Component::LentValue {
    explicit LentValue(Parameter* parameter) : current(parameter) { Prepare(); }

    void Freeze() {
        frozen = std::make_unique<Parameter>(*current);
        current = frozen.get();
        Prepare();
    }

    /// Converts the value to all its forms now, while one thread has it: reading it then writes nothing, however
    /// many components on however many threads read it.
    void Prepare() const {
        current->passThroughStoreTypes();
        current->getValue();
    }

    Parameter* current;
    std::unique_ptr<Parameter> frozen;
};

struct Component::Heritage {
    struct Lent {
        eParamName name;
        int reservedId; ///< Taken by its copy; noId where the component has no id either.
        std::shared_ptr<LentValue> value;
    };
    using Lending = std::pair<eParamName, std::shared_ptr<LentValue>>;

    /// Most searches are for a name that the component does not inherit, which a bit per name modulo 64 mostly tells.
    static std::uint64_t Bit(eParamName name) { return std::uint64_t{1} << (static_cast<unsigned>(name) % 64); }

    std::vector<Lent>::iterator Find(eParamName name) {
        if ((lentBits & Bit(name)) == 0)
            return lent.end();
        return std::ranges::find(lent, name, &Lent::name);
    }
    void Add(Lent entry) {
        lentBits |= Bit(entry.name);
        lent.push_back(std::move(entry));
    }
    void Erase(std::vector<Lent>::iterator entry) {
        lent.erase(entry);
        lentBits = 0;
        for (const Lent& kept : lent)
            lentBits |= Bit(kept.name);
    }
    void Clear() {
        lent.clear();
        lentBits = 0;
    }
    std::vector<Lending>::iterator FindLending(eParamName name) {
        return std::ranges::find(lending, name, &Lending::first);
    }

    std::uint64_t lentBits = 0;   ///< The bits of the names in lent.
    std::vector<Lent> lent;       ///< One per name, and only while the component has no parameter of that name.
    std::vector<Lending> lending; ///< Its own parameters that others read, by name.
    /// The value handed out last, which may be lent again if the change turns out to leave it as it was.
    std::shared_ptr<LentValue> handedOut;
};

Component::Component() {
    objTypeStr = "Component";
}

Component::Component(const Component& other) : ParvoBase(), SimObject(other) {
    for (const Parameter* source : other.parList.All()) {
        Parameter* copy = AddParameter(std::make_unique<Parameter>(*source));
        if (copy->getQuickSet())
            AddQuickParameter(copy);
    }
    // The copy reads the same values, and has no ids to keep.
    if (other.m_heritage && !other.m_heritage->lent.empty()) {
        for (const Heritage::Lent& lent : other.m_heritage->lent)
            MakeHeritage().Add({lent.name, noId, lent.value});
    }
}

Component::~Component() {
    // The parameters are whole until the object that it is ends.
    if (m_heritage) {
        for (const auto& [name, value] : m_heritage->lending)
            value->Freeze();
    }
}

Component::Heritage& Component::MakeHeritage() {
    if (!m_heritage)
        m_heritage = std::make_unique<Heritage>();
    return *m_heritage;
}

void Component::Forget(eParamName parameterName) {
    if (!m_heritage)
        return;
    if (const auto lent = m_heritage->Find(parameterName); lent != m_heritage->lent.end())
        m_heritage->Erase(lent);
}

std::shared_ptr<Component::LentValue> Component::Lend(eParamName parameterName) {
    const auto own = parList.Find(parameterName);
    if (own.empty())
        return m_heritage->Find(parameterName)->value; // what it inherits, it passes on as it is
    Heritage& heritage = MakeHeritage();
    if (const auto lending = heritage.FindLending(parameterName); lending != heritage.lending.end())
        return lending->second;
    return heritage.lending.emplace_back(parameterName, std::make_shared<LentValue>(own.front())).second;
}

void Component::HandOut(eParamName parameterName) {
    if (!m_heritage)
        return;
    if (const auto lending = m_heritage->FindLending(parameterName); lending != m_heritage->lending.end()) {
        lending->second->Freeze();
        m_heritage->handedOut = lending->second;
        m_heritage->lending.erase(lending);
    }
}

void Component::LendAgainIfUnchanged(Parameter* parameter) {
    if (!m_heritage || !m_heritage->handedOut)
        return;
    const std::shared_ptr<LentValue> value = std::exchange(m_heritage->handedOut, nullptr);
    const eParamName name = parameter->getName();
    // A building sets each wall's values on its template, most often to what they were already.
    if (value->frozen && value->frozen->getName() == name && parList.Find(name).front() == parameter &&
        m_heritage->FindLending(name) == m_heritage->lending.end() && value->frozen->CheckEq(parameter)) {
        value->current = parameter;
        value->frozen.reset();
        m_heritage->lending.emplace_back(name, value);
    }
}

void Component::InheritParameters(Component& from, std::span<const eParamName> names) {
    Heritage& heritage = MakeHeritage();
    const std::size_t firstNew = heritage.lent.size();
    heritage.lent.reserve(firstNew + names.size());
    for (const eParamName name : names) {
        if (from.Named(name).empty())
            continue;
        if (const auto lent = heritage.Find(name); lent != heritage.lent.end()) {
            lent->value = from.Lend(name);
            continue;
        }
        // As OwnParameter, which has nothing inherited of this name to make its own.
        HandOut(name);
        if (const auto own = parList.Find(name); !own.empty()) {
            own.front()->Copy(from.Named(name).front());
            paramsUpToDate = false;
            continue;
        }
        heritage.Add({name, noId, from.Lend(name)});
        // As adding a quick-set copy would.
        isQuickSet = true;
        updateQuickSet = true;
        paramsUpToDate = false;
    }
    // Nothing above takes an id, so the new values take theirs together, in the order that they came.
    std::array<int, 32> ids;
    for (std::size_t next = firstNew; next < heritage.lent.size();) {
        const std::size_t count = std::min(ids.size(), heritage.lent.size() - next);
        ReserveIds(std::span(ids.data(), count));
        for (std::size_t i = 0; i < count; ++i)
            heritage.lent[next + i].reservedId = ids[i];
        next += count;
    }
}

int Component::InheritedCount() const {
    return m_heritage ? static_cast<int>(m_heritage->lent.size()) : 0;
}

std::span<Parameter* const> Component::Named(eParamName parameterName) const {
    const auto own = parList.Find(parameterName);
    if (!own.empty() || !m_heritage)
        return own;
    const auto lent = m_heritage->Find(parameterName);
    return lent == m_heritage->lent.end() ? own : std::span<Parameter* const>(&lent->value->current, 1);
}

void Component::Materialize(eParamName parameterName) {
    if (!m_heritage)
        return;
    const auto lent = m_heritage->Find(parameterName);
    if (lent == m_heritage->lent.end())
        return;
    const int reservedId = lent->reservedId;
    const std::shared_ptr<LentValue> value = std::move(lent->value);
    m_heritage->Erase(lent);
    // As PassParameter would have made it.
    Parameter* copy = AddParameter(std::make_unique<Parameter>(*value->current));
    if (reservedId == noId)
        copy->Initialize();
    else
        copy->InitializeReserved(reservedId);
    AddQuickParameter(copy);
    copy->ProcessParamName();
}

Parameter* Component::OwnParameter(eParamName parameterName) {
    Materialize(parameterName);
    HandOut(parameterName);
    const auto own = parList.Find(parameterName);
    return own.empty() ? nullptr : own.front();
}

Parameter* Component::GetParameterp(eParamName parameterName) const {
    return GetParameterOcurrencep(parameterName, 1);
}

Parameter* Component::GetParameterp(std::string_view guiName) const {
    const auto key = Parameter::FindFirstKey(Parameter::paramNameGUIStrings, guiName, 0, lastParamName);
    return GetParameterp(static_cast<eParamName>(key.value_or(PN_UNK)));
}

Parameter* Component::GetParameterOcurrencep(eParamName parameterName, int occurrence) const {
    const auto named = Named(parameterName);
    return occurrence >= 1 && occurrence <= std::ssize(named) ? named[occurrence - 1] : nullptr;
}

Parameter* Component::GetParameterIndexp(eParamName parameterName, int index) const {
    const auto named = Named(parameterName);
    const auto found = std::ranges::find(named, index, &Parameter::GetIndex);
    return found == named.end() ? nullptr : *found;
}

int Component::GetCount(eParamName parameterName) const {
    const int count = static_cast<int>(Named(parameterName).size());
    statusLog_p() << "parList::size() = " << parList.All().size() << "\n";
    statusLog_p() << "parList::count(param) = " << count << "\n";
    return count;
}

int Component::GetMinIndex(eParamName parameterName) const {
    return ExtremeIndex(Named(parameterName), std::less());
}

int Component::GetMaxIndex(eParamName parameterName) const {
    return ExtremeIndex(Named(parameterName), std::greater());
}

bool Component::AddParameter(Parameter* parameter, bool addToList) {
    if (!parameter)
        return false;
    if (!AddChild(parameter)) {
        const auto named = parList.Find(parameter->getName());
        if (std::ranges::find(named, parameter) != named.end())
            return true;
    }
    parList.Insert(parameter->getName(), parameter);
    if (addToList)
        parameterList.push_back(parameter);
    Forget(parameter->getName());
    paramsUpToDate = false;
    return true;
}

Parameter* Component::AddParameter(std::unique_ptr<Parameter> parameter, bool addToList) {
    Parameter* added = parameter.release();
    AddParameter(added, addToList);
    return added;
}

bool Component::AddQuickParameter(Parameter* parameter) {
    if (!parameter)
        return false;
    if (std::ranges::find(quickParameterList, parameter) == quickParameterList.end())
        quickParameterList.push_back(parameter);
    parameter->setQuickSet(true);
    isQuickSet = true;
    updateQuickSet = true;
    paramsUpToDate = false;
    return true;
}

bool Component::RemoveParameter(Parameter* parameter) {
    return RemoveChild(parameter, true);
}

bool Component::RemoveParameter(eParamName parameterName) {
    Forget(parameterName);
    const auto named = parList.Find(parameterName);
    if (!named.empty()) {
        const std::set<const SimObject*> doomed(named.begin(), named.end());
        RemoveChildrenIf([&](const SimObject* child) { return doomed.contains(child); }, true);
    }
    return true;
}

void Component::ChildrenRemoved() {
    SimObject::ChildrenRemoved();
    if (m_heritage) {
        // One that was deleted has handed itself out already; one that only left is whole, and may change elsewhere.
        std::erase_if(m_heritage->lending, [this](const Heritage::Lending& lending) {
            if (IsChild(lending.second->current))
                return false;
            lending.second->Freeze();
            return true;
        });
    }
    const std::size_t countBefore = parList.All().size();
    parList.RemoveIf([this](const Parameter* parameter) { return !IsChild(parameter); });
    ForgetRemoved(parameterList);
    ForgetRemoved(quickParameterList);
    if (parList.All().size() != countBefore)
        paramsUpToDate = false;
}

bool Component::LeaveOnlyQuickSetParams() {
    RemoveChildrenIf([](const SimObject* child) { return !child->TestType("Layout") && !child->getQuickSet(); }, true);
    updateQuickSet = true;
    return false;
}

bool Component::PassParameter(eParamName parameterName, const Component* from, Component* to) {
    const Parameter* source = from->GetParameterp(parameterName);
    if (!source)
        return false;
    if (Parameter* target = to->OwnParameter(parameterName)) {
        target->Copy(source);
        to->paramsUpToDate = false;
        return true;
    }
    Parameter* copy = to->AddParameter(std::make_unique<Parameter>(*source));
    copy->Initialize();
    to->AddQuickParameter(copy);
    copy->ProcessParamName();
    return true;
}

Parameter* Component::FindOrMakeParameter(eParamName parameterName, int index) {
    Materialize(parameterName);
    HandOut(parameterName);
    if (Parameter* found = index == noIndex ? GetParameterp(parameterName) : GetParameterIndexp(parameterName, index))
        return found;
    auto made = std::make_unique<Parameter>();
    made->setParName(parameterName);
    made->SetIndex(index);
    Parameter* added = AddParameter(std::move(made));
    added->Initialize();
    return added;
}

Parameter* Component::LentToSet(eParamName parameterName) {
    if (!m_heritage || m_heritage->Find(parameterName) != m_heritage->lent.end())
        return nullptr;
    const auto lending = m_heritage->FindLending(parameterName);
    if (lending == m_heritage->lending.end())
        return nullptr;
    Parameter* parameter = lending->second->current;
    const auto own = parList.Find(parameterName);
    if (own.empty() || own.front() != parameter || lending->second->frozen)
        return nullptr;
    // Handing out would make this value the one to lend again, and lending again would forget it.
    m_heritage->handedOut = nullptr;
    return parameter;
}

Parameter* Component::SetLent(Parameter* parameter, const Parameter::Earlier& earlier) {
    const eParamName name = parameter->getName();
    const auto lending = m_heritage->FindLending(name);
    std::shared_ptr<LentValue> value = lending->second;
    m_heritage->lending.erase(lending);
    if (parameter->EqualsCopyOf(earlier) && parList.Find(name).front() == parameter) {
        // Lent again, last, as LendAgainIfUnchanged does.
        m_heritage->lending.emplace_back(name, std::move(value));
        return parameter;
    }
    auto frozen = std::make_unique<Parameter>(*parameter);
    frozen->ReturnTo(earlier);
    value->frozen = std::move(frozen);
    value->current = value->frozen.get();
    value->Prepare();
    return parameter;
}

Parameter* Component::Describe(Parameter* parameter, eParamName parameterName, eParamUnits units,
                               eParamMultiplier multiplier, int index) {
    parameter->setParName(parameterName);
    parameter->SetIndex(index);
    parameter->setUnits(units);
    parameter->setMult(multiplier);
    paramsUpToDate = false;
    LendAgainIfUnchanged(parameter);
    return parameter;
}

Parameter* Component::FinishUpdate(Parameter* parameter, eParamUnits units, eParamMultiplier multiplier) {
    if (units != PU_NON)
        parameter->setUnits(units);
    if (multiplier != PM_NONE)
        parameter->setMult(multiplier);
    paramsUpToDate = false;
    updateQuickSet = true;
    return parameter;
}

Parameter* Component::ParameterToChange(eParamName parameterName) {
    Parameter* parameter = OwnParameter(parameterName);
    if (parameter)
        paramsUpToDate = false;
    return parameter;
}

Parameter* Component::UpdateParameterUnits(eParamName parameterName, eParamUnits units) {
    Parameter* parameter = ParameterToChange(parameterName);
    if (parameter)
        parameter->setUnits(units);
    return parameter;
}

Parameter* Component::UpdateParameterMult(eParamName parameterName, eParamMultiplier multiplier) {
    Parameter* parameter = ParameterToChange(parameterName);
    if (parameter)
        parameter->setMult(multiplier);
    return parameter;
}

Parameter* Component::UpdateParameterIndex(eParamName parameterName, int index) {
    Parameter* parameter = ParameterToChange(parameterName);
    if (parameter)
        parameter->SetIndex(index);
    return parameter;
}

Parameter* Component::SetParameterValRange(eParamName parameterName, int minKey, int maxKey) {
    Parameter* parameter = OwnParameter(parameterName);
    if (parameter) {
        parameter->getDesc()->minValue = minKey;
        parameter->getDesc()->maxValue = maxKey;
    }
    return parameter;
}

bool Component::BackupParameters() {
    for (const Parameter* parameter : parList.All())
        backupList.push_back(std::make_unique<Parameter>(*parameter));
    // What it inherits is its value as well, and a change in the meantime makes it its own.
    if (m_heritage) {
        for (const Heritage::Lent& lent : m_heritage->lent)
            backupList.push_back(std::make_unique<Parameter>(*lent.value->current));
    }
    return true;
}

bool Component::RestoreParameters() {
    for (const auto& saved : backupList) {
        Parameter* target = FindOrMakeParameter(saved->getName(), saved->GetIndex());
        target->Copy(saved.get());
        Describe(target, saved->getName(), saved->getUnits(), saved->getMult(), saved->GetIndex());
    }
    backupList.clear();
    return true;
}

bool Component::snapPoint(Coordinates* point, int axis, double gap) {
    if (axis < 0 || axis >= point->Rows())
        return false;
    if (gap == 0)
        return true;
    constexpr double roundingBias = 0.49;
    const double gaps = (*point)[axis] / gap;
    // Adding zero turns a negative zero into a plain one.
    point->SetValue(axis, std::trunc(gaps + std::copysign(roundingBias, gaps)) * gap + 0.0);
    return true;
}

bool Component::Empty() {
    SimObject::Empty();
    if (m_heritage)
        m_heritage->Clear();
    renderDataCache.reset();
    backupList.clear();
    return true;
}

bool Component::FromXml(CElement* element) {
    if (!SimObject::FromXml(element))
        return false;
    if (std::vector<Parameter*> loaded; LoadVectorFromMap(&loaded, "Parameter"))
        FileLoadedParameters(loaded);
    return true;
}

bool Component::ToXml(CElement* element, bool compact) {
    if (m_heritage) {
        while (!m_heritage->lent.empty())
            Materialize(m_heritage->lent.front().name);
    }
    return SimObject::ToXml(element, compact);
}

void Component::FileLoadedParameters(const std::vector<Parameter*>& loaded) {
    std::set<const SimObject*> replaced;
    for (const Parameter* parameter : loaded) {
        for (const Parameter* earlier : parList.Find(parameter->getName())) {
            if (earlier->GetIndex() == parameter->GetIndex())
                replaced.insert(earlier);
        }
    }
    RemoveChildrenIf([&](const SimObject* child) { return replaced.contains(child); }, true);

    for (Parameter* parameter : loaded) {
        parList.Insert(parameter->getName(), parameter);
        parameterList.push_back(parameter);
        if (parameter->getQuickSet())
            AddQuickParameter(parameter);
    }
    paramsUpToDate = false;
}

bool Component::CheckEq(SimObject* other) {
    const auto* component = dynamic_cast<const Component*>(other);
    return component && parameterList.size() == component->parameterList.size() &&
           InheritedCount() == component->InheritedCount() && parList.All().size() == component->parList.All().size() &&
           SimObject::CheckEq(other);
}

bool Component::IsQuickSetParam(int id) {
    return std::ranges::find(quickParameterList, id, &Parameter::GetSimObjectID) != quickParameterList.end();
}

bool Component::IsReSimParam(int parameterName) {
    const Parameter* parameter = GetParameterp(static_cast<eParamName>(parameterName));
    return parameter && parameter->ReSimOnChange();
}

bool Component::Print() {
    for (Parameter* parameter : parList.All()) {
        statusLog_p() << "Parameter ...\n";
        parameter->Print();
    }
    return true;
}
