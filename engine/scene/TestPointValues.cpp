#include "engine/scene/TestPointValues.h"

#include "engine/scene/ParameterSetting.h"

#include <span>
#include <variant>

namespace {

// None of these names has defaults that depend on the parameter's owner, so a holder's values read as the point's own.
constexpr ParameterSetting pathSettings[] = {
    {PN_ONWLNE, "WayLine"}, {PN_SPD, 3}, {PN_DLY, 0.01}, {PN_TYP, PV_SOURCE_POINT}};
constexpr ParameterSetting powerSettings[] = {{PN_RXPWR, NUM_SIGNED100_MINUS_20, PU_DB}};
constexpr eParamName catchSize[] = {PN_RXSIZ};
constexpr eParamName gain[] = {PN_GAINRX};

template <std::size_t count>
constexpr std::array<eParamName, count> NamesOf(const ParameterSetting (&settings)[count]) {
    std::array<eParamName, count> names{};
    for (std::size_t i = 0; i < count; ++i)
        names[i] = settings[i].name;
    return names;
}

constexpr auto pathNames = NamesOf(pathSettings);
constexpr auto powerNames = NamesOf(powerSettings);

/// Holds each setting as SetQuickParameterValue makes it on a component that has none of the name, in the same steps,
/// but without the id and the render id, which a lent value does without: the point's copy takes them when it is made.
std::unique_ptr<Component> Hold(std::span<const ParameterSetting> settings) {
    auto holder = std::make_unique<Component>();
    for (const ParameterSetting& setting : settings) {
        auto made = std::make_unique<Parameter>();
        made->setParNameOnly(setting.name);
        Parameter* parameter = holder->AddParameter(std::move(made));
        std::visit([parameter](auto value) { parameter->setValue(value); }, setting.value);
        parameter->setParName(setting.name);
        parameter->setUnits(setting.units);
        parameter->setMult(setting.multiplier);
        holder->AddQuickParameter(parameter);
    }
    return holder;
}

} // namespace

struct TestPointValues::Holders {
    std::unique_ptr<Component> path = Hold(pathSettings);
    std::unique_ptr<Component> power = Hold(powerSettings);
};

TestPointValues::TestPointValues() = default;

TestPointValues::TestPointValues(const TestPointValues&) {}

TestPointValues::~TestPointValues() = default;

void TestPointValues::Apply(Component& point, const Component& element) {
    ApplySettings(point, pathSettings);
    Component::PassParameter(PN_RXSIZ, &element, &point);
    ApplySettings(point, powerSettings);
    Component::PassParameter(PN_GAINRX, &element, &point);
}

void TestPointValues::Give(Component& point, Component& element) {
    // Lending would leave what the point has of its own, or replace what it inherits, where setting would change it.
    if (!point.GetParameters().empty() || point.InheritedCount() != 0) {
        Apply(point, element);
        return;
    }
    point.ExpectInherited(pathNames.size() + std::size(catchSize) + powerNames.size() + std::size(gain));
    // The steps below read the holders, which never change, and what the element has and lends of the two names, which
    // its revisions follow: while they stand, a new point would be given what the last one was.
    if (m_lastElement == &element && element.FoundRevisions() == m_lastRevisions && point.InheritKept(m_last))
        return;
    if (!m_holders)
        m_holders = std::make_unique<Holders>();
    // Each step reserves the ids of the values that it adds, as setting or copying them would take them.
    point.InheritParameters(*m_holders->path, pathNames);
    point.InheritParameters(element, catchSize);
    point.InheritParameters(*m_holders->power, powerNames);
    point.InheritParameters(element, gain);
    m_lastElement = point.KeepInherited(m_last) ? &element : nullptr;
    m_lastRevisions = element.FoundRevisions();
}
