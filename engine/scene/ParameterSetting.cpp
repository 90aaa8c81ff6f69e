#include "engine/scene/ParameterSetting.h"

#include <algorithm>

SharedSettings::SharedSettings(std::span<const ParameterSetting> settings) : m_settings(settings) {
    m_names.reserve(settings.size());
    for (const ParameterSetting& setting : settings)
        m_names.push_back(setting.name);
    // A name set twice in the table would be read as its first setting, not as its last.
    m_eachOnce = std::ranges::all_of(m_names, [&](eParamName name) { return std::ranges::count(m_names, name) == 1; });
}

SharedSettings::~SharedSettings() = default;

void SharedSettings::Give(Component& target) {
    if (!m_eachOnce ||
        std::ranges::any_of(m_names, [&](eParamName name) { return target.GetParameterp(name) != nullptr; })) {
        ApplySettings(target, m_settings);
        return;
    }
    if (!m_holder) {
        // What ApplySettings makes of each, without the ids.
        m_holder = std::make_unique<Component>();
        for (const ParameterSetting& setting : m_settings) {
            auto parameter = std::make_unique<Parameter>();
            parameter->setParName(setting.name);
            std::visit([&](auto value) { parameter->setValue(value); }, setting.value);
            parameter->setParName(setting.name);
            parameter->setUnits(setting.units);
            parameter->setMult(setting.multiplier);
            m_holder->AddQuickParameter(m_holder->AddParameter(std::move(parameter)));
        }
    }
    target.InheritParameters(*m_holder, m_names);
}
