#include "engine/objects/Component.h"
#include "engine/objects/ComponentHeritage.h"

#include "engine/geometry/Coordinates.h"

#include <algorithm>
#include <cmath>
#include <set>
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

Component::Component() : SimObject("Component") {}

Component::Component(StaticText typeName) : SimObject(typeName) {}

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

Parameter* Component::OwnParameter(eParamName parameterName) {
    Materialize(parameterName);
    HandOut(parameterName);
    const auto own = parList.Find(parameterName);
    return own.empty() ? nullptr : own.front();
}

Parameter* Component::GetParameterp(eParamName parameterName) const {
    // The first occurrence, found without the count's checks: most lookups of a run are by name alone.
    const auto named = Named(parameterName);
    return named.empty() ? nullptr : named.front();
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

void Component::ExpectParameters(std::size_t count) {
    ReserveChildren(count);
    parList.Reserve(count);
    parameterList.reserve(parameterList.size() + count);
    quickParameterList.reserve(quickParameterList.size() + count);
}

bool Component::AddQuickParameter(Parameter* parameter) {
    if (!parameter)
        return false;
    if (std::ranges::find(quickParameterList, parameter) == quickParameterList.end())
        quickParameterList.push_back(parameter);
    parameter->setQuickSet(true);
    NoteQuickSetAdded();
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
        const auto erased = std::erase_if(m_heritage->lending, [this](const Heritage::Lending& lending) {
            if (IsChild(lending.second->current))
                return false;
            lending.second->Freeze();
            return true;
        });
        if (erased != 0)
            ++m_heritage->revision;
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
    // The defaults are taken once the copy has its parent, on which they can depend.
    Parameter* copy = to->AddParameter(std::make_unique<Parameter>(*source, Parameter::WithoutDefaults()));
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
    // Both callers describe what they get, which applies the name's defaults with the parent in place.
    auto made = std::make_unique<Parameter>();
    made->setParNameOnly(parameterName);
    made->SetIndex(index);
    Parameter* added = AddParameter(std::move(made));
    added->Initialize();
    return added;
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
