#pragma once

#include "engine/base/ParvoBase.h"

/// One axis of a parameter sweep: evenly spaced values that include both ends of a range. For a finer pass the range
/// is narrowed around the "extreme", the best value found so far.
class Variable : public virtual ParvoBase {
public:
    /// `ratio` is the factor by which updateRange scales the width of the range.
    Variable* setMinMax(double minimum, double maximum, int count, double ratio = 1.0);
    Variable* setCentreSpan(double centre, double span, int count, double ratio = 1.0);

    Variable* setExtreme(double value);
    Variable* catchExtreme() { return setExtreme(getDoubleValue()); }
    Variable* centreOnExtreme();
    /// Choose whether the value is the extreme or the current step.
    Variable* returnExtremeValue();
    Variable* returnNormalValue();

    double getDoubleValue() const;
    /// Goes to the next step, and from the last to the first.
    void updateValue() { m_sequence = qFinal() ? 0 : m_sequence + 1; }
    void updateRange();
    bool qFinal() const { return m_sequence + 1 >= m_sequenceMax; }

    double getMin() const { return m_minimum; }
    double getMax() const { return m_maximum; }
    double getRatio() const { return m_ratio; }
    int getSequenceMax() const { return m_sequenceMax; }
    int getSequence() const { return m_sequence; }

private:
    Variable* SetRange(double minimum, double maximum, int count, double ratio, const char* errorTag);
    double Middle() const { return (m_maximum + m_minimum) / 2; }

    double m_minimum = 0;
    double m_maximum = 0;
    double m_extreme = 0;
    double m_ratio = 1;
    int m_sequenceMax = 1;
    int m_sequence = 0;
    bool m_returnExtreme = false;
};
