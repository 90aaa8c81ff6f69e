#pragma once

#include "engine/parameters/ParamValue.h"

#include <array>
#include <vector>

/// Up to two numbers: the roots of a quadratic, or the branches of an arc.
class UpToTwo {
public:
    UpToTwo() = default;
    UpToTwo(double only) : m_values{only, 0.0}, m_count(1) {}
    UpToTwo(double first, double second) : m_values{first, second}, m_count(2) {}

    void Add(double value) { m_values[m_count++] = value; }
    bool empty() const { return m_count == 0; }
    int size() const { return m_count; }
    const double* begin() const { return m_values.data(); }
    const double* end() const { return begin() + m_count; }

private:
    std::array<double, 2> m_values = {};
    int m_count = 0;
};

/// The height of a surface over the distance from its axis, as plain values: a constant, a polynomial or an arc.
struct SurfaceProfile {
    struct Term {
        double coefficient;
        int power;
    };

    /// An arc gives none beyond its radius, and two while no branch is chosen.
    UpToTwo Values(double x) const;
    UpToTwo Derivatives(int order, double x) const;
    bool HasDerivative(int order) const;
    /// With its sign; 0 when there is no such term.
    double SquareCoefficient() const;

    eParamValue shapeKind = PV_NONE;
    double offset = 0.0;
    int coefficientSign = 1; ///< Multiplies a polynomial; for an arc, the side on which its centre lies.
    std::vector<Term> terms;
    int maxPower = -1; ///< The highest power that the profile has ever had.
    double radius = -1.0;
    double centreIn = -1.0;
    double centreOut = -1.0;
    double branchSign = 0.0; ///< 1 is the lower half of the arc, 0 both, anything else the upper half.
};
