#pragma once

#include "engine/base/Variable.h"

#include <memory>
#include <vector>

/// Runs through every combination of the steps of its variables, the first variable stepping fastest.
class VariableSet : public virtual ParvoBase {
public:
    int getCount() const { return static_cast<int>(m_variables.size()); }
    /// Makes the variables up to that one where they are missing. Null for a number that is negative as an int.
    Variable* getVariablep(unsigned number);

    /// The current values. The array stays the set's, and is valid until variables are added.
    void getVariableArray(double** values, int* count);
    void updateArray();

    /// Goes to the next combination; false when that is the first one again.
    bool updateValue();
    void updateRange();
    void catchExtreme();
    int getRunCombinations() const;

    /// A note for the caller; the set itself steps in one way only.
    VariableSet* setUpdateAlgorithm(int algorithm);
    int getUpdateAlgorithm() const { return m_updateAlgorithm; }

    void print() const;

private:
    std::vector<std::unique_ptr<Variable>> m_variables;
    std::vector<double> m_values;
    int m_updateAlgorithm = -1;
};
