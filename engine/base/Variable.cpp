#include "engine/base/Variable.h"

Variable* Variable::setMinMax(double minimum, double maximum, int count, double ratio) {
    return SetRange(minimum, maximum, count, ratio, "2");
}

Variable* Variable::setCentreSpan(double centre, double span, int count, double ratio) {
    return SetRange(centre - span / 2, centre + span / 2, count, ratio, "3");
}

Variable* Variable::SetRange(double minimum, double maximum, int count, double ratio, const char* errorTag) {
    if (count <= 0)
        errorLog_p() << "!!!!!ERROR!!!!!!sequenceMax too low!!!!!!!!!ERROR!!!!!! " << errorTag << " = " << count
                     << "\n";
    m_minimum = minimum;
    m_maximum = maximum;
    m_sequence = 0;
    m_sequenceMax = count;
    m_ratio = ratio;
    return setExtreme(Middle());
}

Variable* Variable::setExtreme(double value) {
    m_extreme = value;
    return this;
}

Variable* Variable::centreOnExtreme() {
    const double shift = m_extreme - Middle();
    m_minimum += shift;
    m_maximum += shift;
    return this;
}

Variable* Variable::returnExtremeValue() {
    m_returnExtreme = true;
    return this;
}

Variable* Variable::returnNormalValue() {
    m_returnExtreme = false;
    return this;
}

double Variable::getDoubleValue() const {
    if (m_returnExtreme)
        return m_extreme;
    if (m_sequenceMax == 1)
        return Middle();
    return m_minimum + m_sequence * (m_maximum - m_minimum) / (m_sequenceMax - 1.0);
}

void Variable::updateRange() {
    const double half = (m_maximum - m_minimum) * m_ratio / 2;
    m_minimum = m_extreme - half;
    m_maximum = m_extreme + half;
    m_sequence = 0;
}
