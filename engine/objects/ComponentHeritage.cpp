// Inheriting and lending values: a component reads what it inherits from where it was set until either side would
// change it, and only then makes a copy of its own.

#include "engine/objects/ComponentHeritage.h"
#include "engine/objects/Component.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <utility>

namespace {

/// Whether two lists of names are the same, compared as their bytes: each wall asks its element for some twenty names,
/// and a name is a plain number.
bool SameNames(std::span<const eParamName> kept, std::span<const eParamName> asked) {
    return kept.size() == asked.size() && std::memcmp(kept.data(), asked.data(), kept.size_bytes()) == 0;
}

} // namespace

void Component::Forget(eParamName parameterName) {
    if (!m_heritage)
        return;
    if (const auto lent = m_heritage->Find(parameterName); lent != m_heritage->lent.end())
        m_heritage->Erase(lent);
}

std::shared_ptr<Component::LentValue> Component::Lend(eParamName parameterName, Parameter* own) {
    Heritage& heritage = MakeHeritage();
    if (const auto lending = heritage.FindLendingInTurn(parameterName); lending != heritage.lending.end())
        return lending->second;
    return heritage.AddLending(parameterName, std::make_shared<LentValue>(own));
}

void Component::HandOut(eParamName parameterName) {
    if (!m_heritage)
        return;
    if (const auto lending = m_heritage->FindLending(parameterName); lending != m_heritage->lending.end()) {
        lending->second->Freeze();
        m_heritage->handedOut = lending->second;
        m_heritage->EraseLending(lending);
    }
}

void Component::LendAgainIfUnchanged(Parameter* parameter) {
    if (!m_heritage || !m_heritage->handedOut)
        return;
    const std::shared_ptr<LentValue> value = std::exchange(m_heritage->handedOut, nullptr);
    const eParamName name = parameter->getName();
    // A building sets each wall's values on its template, most often to what they were already. Heirs that read a
    // negative zero must go on reading one.
    if (value->frozen && value->frozen->getName() == name && parList.Find(name).front() == parameter &&
        m_heritage->FindLending(name) == m_heritage->lending.end() && value->frozen->CheckEq(parameter) &&
        value->frozen->StoresBitsOf(*parameter)) {
        value->current = parameter;
        value->frozen.reset();
        m_heritage->AddLending(name, value);
    }
}

inline std::size_t Component::PrepareToInherit(std::size_t count) {
    Heritage& heritage = MakeHeritage();
    const std::size_t firstNew = heritage.lent.size();
    // A component inherits from several in turn: room for exactly these would move what it has at every turn.
    if (const std::size_t most = firstNew + count; heritage.lent.capacity() < most)
        heritage.lent.reserve(std::max(most, 2 * heritage.lent.capacity()));
    return firstNew;
}

inline void Component::ReserveInheritedIds(std::size_t firstNew) {
    Heritage& heritage = *m_heritage;
    // Nothing above takes an id, so the new values take theirs together, in the order that they came: most often one
    // run, written in at once.
    if (int id = ReserveIdRun(heritage.lent.size() - firstNew); id != noId) {
        for (Heritage::Lent& value : std::span(heritage.lent).subspan(firstNew))
            value.reservedId = id++;
        return;
    }
    std::array<int, 32> ids;
    for (std::size_t next = firstNew; next < heritage.lent.size();) {
        const std::size_t count = std::min(ids.size(), heritage.lent.size() - next);
        ReserveIds(std::span(ids.data(), count));
        for (std::size_t i = 0; i < count; ++i)
            heritage.lent[next + i].reservedId = ids[i];
        next += count;
    }
}

void Component::InheritParameters(Component& from, std::span<const eParamName> names) {
    const std::size_t firstNew = PrepareToInherit(names.size());
    // Only this way in reads what a lender remembers of what it gave, whose values take their ids as they come.
    if (InheritGiven(from, names))
        return;
    if (FindAndInherit(from, names) && &from != this && from.m_heritage &&
        from.RememberGiven(names, *m_heritage, firstNew) && firstNew == 0) {
        // It inherits nothing but what the lender keeps now, as an heir given that list later will.
        m_heritage->Served(*from.m_heritage->given);
    }
    ReserveInheritedIds(firstNew);
}

void Component::InheritParameters(Component& from, std::span<const eParamName> names, Inheritances& last) {
    const std::size_t firstNew = PrepareToInherit(names.size());
    Inheritances::Kept* kept = last.Find(names);
    const auto source = [&] { return from.m_heritage && &from != this ? from.m_heritage->Source() : 0; };
    // Lent values that are the same list of values as the last lender's give the same values, where the lender has
    // none of the names of its own; given, they have taken their ids.
    if (kept && kept->source != 0 && kept->source == source() && !from.parList.HasAnyOf(kept->askedNames) &&
        Heritage::Give(*this, kept->given))
        return;
    const bool allNew = FindAndInherit(from, names);
    if (!kept)
        kept = last.Add(names);
    kept->source = allNew && !from.parList.HasAnyOf(kept->askedNames) ? source() : 0;
    if (kept->source != 0)
        kept->given.Keep(*m_heritage, firstNew);
    ReserveInheritedIds(firstNew);
}

bool Component::InheritGiven(const Component& from, std::span<const eParamName> names) {
    const Heritage* lender = from.m_heritage.get();
    if (!lender || !lender->given || &from == this)
        return false;
    const Heritage::Given& given = *lender->given;
    if (given.revision != lender->revision || given.ownRevision != from.parList.Revision() ||
        !SameNames(given.asked, names))
        return false;
    Heritage& heritage = *m_heritage;
    const bool first = heritage.lent.empty();
    if (!Heritage::Give(*this, given))
        return false;
    if (first)
        heritage.Served(given);
    return true;
}

bool Component::Heritage::Give(Component& heir, const Given& given) {
    // As FindAndInherit would add every name, with nothing of them here to replace, to make its own or to hand out.
    Heritage& heritage = *heir.m_heritage;
    if (!heritage.lending.empty() || heritage.HoldsAnyOf(given.names) || heir.parList.HasAnyOf(given.names))
        return false;
    if (given.values.empty())
        return true;
    // What Add does for each, with the names marked at once, and what ReserveInheritedIds would do next: the values
    // take their ids together, in their order, once they are copied.
    LentList& lent = heritage.lent;
    const std::size_t firstNew = lent.size();
    lent.insert(lent.end(), given.values.begin(), given.values.end());
    heir.ReserveInheritedIds(firstNew);
    for (std::size_t word = 0; word < given.names.size(); ++word)
        heritage.lentNames[word] |= given.names[word];
    ++heritage.revision;
    heir.NoteQuickSetAdded();
    return true;
}

bool Component::FindAndInherit(Component& from, std::span<const eParamName> names) {
    Heritage& heritage = *m_heritage;
    bool onlyAdded = true;
    for (const eParamName name : names) {
        // What the lender has of its own, or else what it inherits, which it passes on as it is: found once.
        const auto fromOwn = from.parList.Find(name);
        Heritage::Lent* fromLent = nullptr;
        if (fromOwn.empty()) {
            if (!from.m_heritage)
                continue;
            const auto found = from.m_heritage->FindInTurn(name);
            if (found == from.m_heritage->lent.end())
                continue;
            fromLent = &*found;
        }
        const auto lend = [&] {
            if (fromLent)
                return fromLent->value;
            // Most names are lent already, to the heirs before this one: found here without a call.
            if (from.m_heritage)
                if (const auto lending = from.m_heritage->FindLendingInTurn(name);
                    lending != from.m_heritage->lending.end())
                    return lending->second;
            return from.Lend(name, fromOwn.front());
        };
        if (const auto lent = heritage.Find(name); lent != heritage.lent.end()) {
            lent->value = lend();
            ++heritage.revision;
            // What the component derived from the value it read before is out of date, as where it adds one.
            paramsUpToDate = false;
            onlyAdded = false;
            continue;
        }
        // As OwnParameter, which has nothing inherited of this name to make its own.
        if (!heritage.lending.empty())
            HandOut(name);
        if (const auto own = parList.Find(name); !own.empty()) {
            own.front()->Copy(fromLent ? fromLent->value->current : fromOwn.front());
            paramsUpToDate = false;
            onlyAdded = false;
            continue;
        }
        heritage.Add({name, noId, lend()});
        NoteQuickSetAdded();
    }
    return onlyAdded;
}

bool Component::RememberGiven(std::span<const eParamName> names, const Heritage& heir, std::size_t firstNew) {
    Heritage& heritage = *m_heritage;
    // Only a lender asked for the same names again keeps them, so that one asked once or for other names every time,
    // as a wall is by its faces, keeps nothing.
    const std::uint32_t print = Heritage::Fingerprint(names);
    if (std::exchange(heritage.lastAsked, print) != print && !heritage.given)
        return false;
    if (!heritage.given)
        heritage.given = std::make_unique<Heritage::Given>();
    Heritage::Given& given = *heritage.given;
    given.asked.assign(names.begin(), names.end());
    given.Keep(heir, firstNew);
    given.ownRevision = parList.Revision();
    given.revision = heritage.revision;
    return true;
}

void Component::Heritage::Given::Keep(const Heritage& heir, std::size_t firstNew) {
    static std::atomic<std::uint64_t> serials = 0;
    // Copied whole, and then stripped of the heir's ids.
    const auto taken = std::span(heir.lent).subspan(firstNew);
    values.assign(taken.begin(), taken.end());
    names = {};
    for (Lent& value : values) {
        value.reservedId = noId;
        Set(names, value.name);
    }
    serial = ++serials;
}

Component::Inheritances::Inheritances() = default;

Component::Inheritances::Inheritances(const Inheritances&) {}

Component::Inheritances::~Inheritances() = default;

Component::Inheritances::Kept* Component::Inheritances::Find(std::span<const eParamName> names) {
    for (const auto& kept : m_kept) {
        if (SameNames(kept->asked, names))
            return kept.get();
    }
    return nullptr;
}

Component::Inheritances::Kept* Component::Inheritances::Add(std::span<const eParamName> names) {
    Kept& kept = *m_kept.emplace_back(std::make_unique<Kept>());
    kept.asked.assign(names.begin(), names.end());
    for (const eParamName name : names)
        Heritage::Set(kept.askedNames, name);
    return &kept;
}

Component::InheritedValues::InheritedValues() = default;

Component::InheritedValues::InheritedValues(const InheritedValues&) {}

Component::InheritedValues::InheritedValues(InheritedValues&&) noexcept = default;

Component::InheritedValues& Component::InheritedValues::operator=(InheritedValues&&) noexcept = default;

Component::InheritedValues::~InheritedValues() = default;

std::size_t Component::InheritedValues::Count() const {
    return m_held ? m_held->given.values.size() : 0;
}

void Component::InheritedValues::Clear() {
    m_held.reset();
}

bool Component::KeepInherited(InheritedValues& kept) const {
    // What it lends or has of its own would be missing from the heir, which could not tell.
    if (!m_heritage || m_heritage->lent.empty() || !parList.All().empty() || !m_heritage->lending.empty() ||
        m_heritage->handedOut) {
        kept.Clear();
        return false;
    }
    // The room of what was kept before serves again, as the next list is most often as long.
    if (!kept.m_held)
        kept.m_held = std::make_unique<InheritedValues::Held>();
    kept.m_held->given.Keep(*m_heritage, 0);
    return true;
}

bool Component::InheritKept(const InheritedValues& kept) {
    if (!kept.m_held || !parList.All().empty() || (m_heritage && !m_heritage->lent.empty()))
        return false;
    // The steps would each reserve the ids of the values that they add, in their order, and take none of their own:
    // so the ids come as one reservation gives them, and a value that a later step replaced keeps its first place.
    MakeHeritage();
    return Heritage::Give(*this, kept.m_held->given);
}

std::array<std::uint64_t, 2> Component::FoundRevisions() const {
    return {parList.Revision(), m_heritage ? m_heritage->revision : 0};
}

void Component::ExpectInherited(std::size_t count) {
    Heritage::LentList& lent = MakeHeritage().lent;
    lent.reserve(lent.size() + count);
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

bool Component::FindsAsIn(const Component& other) const {
    if (!parList.All().empty() || !other.parList.All().empty() || !m_heritage || !other.m_heritage)
        return false;
    // Named then reads the inherited values alone, and one value is the same parameter for all that inherit it.
    return std::ranges::equal(m_heritage->lent, other.m_heritage->lent,
                              [](const Heritage::Lent& mine, const Heritage::Lent& theirs) {
                                  return mine.name == theirs.name && mine.value == theirs.value;
                              });
}

std::uint64_t Component::GivenValuesSource() const {
    return m_heritage && parList.All().empty() ? m_heritage->Source() : 0;
}

void Component::Materialize(eParamName parameterName) {
    if (!m_heritage || !m_heritage->Holds(parameterName))
        return;
    if (!ownsInheritedTogether)
        return MaterializeOne(parameterName);
    while (!m_heritage->lent.empty())
        MaterializeOne(m_heritage->lent.front().name);
}

void Component::MaterializeOne(eParamName parameterName) {
    const auto lent = m_heritage->Find(parameterName);
    if (lent == m_heritage->lent.end())
        return;
    const int reservedId = lent->reservedId;
    const std::shared_ptr<LentValue> value = std::move(lent->value);
    m_heritage->Erase(lent);
    // As PassParameter would have made it: the name's defaults are taken once the copy has its parent.
    Parameter* copy = AddParameter(std::make_unique<Parameter>(*value->current, Parameter::WithoutDefaults()));
    if (reservedId == noId)
        copy->Initialize();
    else
        copy->InitializeReserved(reservedId);
    AddQuickParameter(copy);
    copy->ProcessParamName();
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
    // Lent on where it stands, as LendAgainIfUnchanged would lend it again: which name comes first matters to none.
    if (parameter->EqualsCopyOf(earlier) && parList.Find(name).front() == parameter)
        return parameter;
    const auto lending = m_heritage->FindLending(name);
    std::shared_ptr<LentValue> value = std::move(lending->second);
    m_heritage->EraseLending(lending);
    auto frozen = std::make_unique<Parameter>(*parameter);
    frozen->ReturnTo(earlier);
    value->frozen = std::move(frozen);
    value->current = value->frozen.get();
    value->Prepare();
    return parameter;
}

bool Component::IsSettled(eParamName parameterName, const Parameter& first, eParamUnits units,
                          eParamMultiplier multiplier) const {
    if (first.GetIndex() != noIndex || first.getUnits() != units || first.getMult() != multiplier ||
        first.GetChildCount() != 0 || first.HasOwnOptions())
        return false;
    if (!m_heritage)
        return true;
    if (m_heritage->handedOut || m_heritage->Holds(parameterName))
        return false;
    // Lent as it stands, it stays lent, as SetLent keeps a value that the setting leaves as a copy would be.
    const auto lending = m_heritage->FindLending(parameterName);
    return lending == m_heritage->lending.end() || (lending->second->current == &first && !lending->second->frozen);
}

Parameter* Component::Restate(Parameter* parameter) {
    parameter->ProcessParamName();
    paramsUpToDate = false;
    return parameter;
}
