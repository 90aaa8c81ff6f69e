#include "engine/base/VariableSet.h"

#include "engine/base/NumberText.h"

Variable* VariableSet::getVariablep(unsigned number) {
    statusLog_p() << "VariableSet::getVariablep(int varNum)\n";
    const int wanted = static_cast<int>(number);
    while (wanted >= getCount()) {
        statusLog_p() << "add to variableArary...\n";
        m_variables.push_back(std::make_unique<Variable>());
    }
    statusLog_p() << "done\nvarNum = " << wanted << " variableArray.size() = " << getCount() << "\n";
    return wanted < 0 ? nullptr : m_variables[number].get();
}

void VariableSet::getVariableArray(double** values, int* count) {
    // Callers change variables through pointers that they have kept, so the values are read afresh every time.
    updateArray();
    *values = m_values.data();
    *count = getCount();
}

void VariableSet::updateArray() {
    m_values.resize(m_variables.size());
    for (std::size_t i = 0; i < m_variables.size(); ++i)
        m_values[i] = m_variables[i]->getDoubleValue();
}

bool VariableSet::updateValue() {
    for (const auto& variable : m_variables) {
        const bool wraps = variable->qFinal();
        variable->updateValue();
        if (!wraps)
            return true;
    }
    return false;
}

void VariableSet::updateRange() {
    for (const auto& variable : m_variables)
        variable->updateRange();
}

void VariableSet::catchExtreme() {
    for (const auto& variable : m_variables)
        variable->catchExtreme();
}

int VariableSet::getRunCombinations() const {
    double combinations = 1;
    for (const auto& variable : m_variables)
        combinations *= variable->getSequenceMax();
    return SaturateToInt(combinations);
}

VariableSet* VariableSet::setUpdateAlgorithm(int algorithm) {
    m_updateAlgorithm = algorithm;
    return this;
}

void VariableSet::print() const {
    statusLog_p() << "variables - ";
    for (const auto& variable : m_variables)
        statusLog_p() << ".. " << variable->getDoubleValue() << " .. ";
    statusLog_p() << "\n";
}
