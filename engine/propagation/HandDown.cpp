#include "engine/propagation/HandDown.h"

namespace {

template <class T>
void HandQuick(const Component& from, Component& to, eParamName name) {
    if (T value{}; from.GetParameterValue(name, value))
        to.SetQuickParameterValue(name, value, PU_NON, PM_ONE);
}

void HandOne(const Component& from, Component& to, HandDownRule rule) {
    switch (rule.form) {
    case HandDownAs::Keyword:
        return HandQuick<eParamValue>(from, to, rule.name);
    case HandDownAs::NumberKeyword:
        // A plain number has no key to be read, and would arrive as 0.
        if (const Parameter* parameter = from.GetParameterp(rule.name);
            parameter && parameter->getStoreType() != PS_ENU)
            return HandQuick<double>(from, to, rule.name);
        return HandQuick<eParamNumber>(from, to, rule.name);
    case HandDownAs::Number:
        return HandQuick<double>(from, to, rule.name);
    case HandDownAs::Count:
        return HandQuick<int>(from, to, rule.name);
    case HandDownAs::Text:
        return HandQuick<std::string>(from, to, rule.name);
    case HandDownAs::HiddenKeyword:
        if (eParamValue keyword{}; from.GetParameterValue(rule.name, keyword))
            to.SetParameterValue(rule.name, keyword, PU_NON, PM_ONE);
        return;
    case HandDownAs::Quantity: {
        sParamDesc* desc = nullptr;
        if (double number = 0; from.GetParameterValue(rule.name, number, &desc))
            to.SetQuickParameterValue(rule.name, number, desc);
        return;
    }
    case HandDownAs::Unchanged:
        Component::PassParameter(rule.name, &from, &to);
        return;
    }
}

} // namespace

void HandDown(const Component& from, Component& to, std::span<const HandDownRule> rules) {
    for (const HandDownRule rule : rules)
        HandOne(from, to, rule);
}
