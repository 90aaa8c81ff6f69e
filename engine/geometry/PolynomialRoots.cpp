#include "engine/geometry/PolynomialRoots.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double tolerance = 1e-9;
constexpr double third = 1.0 / 3.0;

std::optional<double> RealSquareRoot(double x) {
    if (MATHHACK_isZero(x))
        return 0.0;
    if (x > 0.0)
        return std::sqrt(x);
    return std::nullopt;
}

int ShiftRoots(double* roots, int count, double shift) {
    for (int i = 0; i < count; ++i)
        roots[i] -= shift;
    return count;
}

/// y^3 + 3 p y + 2 q = 0, by Cardano's method.
int SolveDepressedCubic(double p, double q, double* s) {
    const double pCubed = p * p * p;
    const double discriminant = q * q + pCubed;
    if (MATHHACK_isZero(discriminant)) {
        if (MATHHACK_isZero(q)) {
            s[0] = 0.0;
            return 1;
        }
        const double u = std::cbrt(-q);
        s[0] = 2.0 * u;
        s[1] = -u;
        return 2;
    }
    if (discriminant < 0.0) {
        const double phi = third * std::acos(-q / std::sqrt(-pCubed));
        const double t = 2.0 * std::sqrt(-p);
        s[0] = t * std::cos(phi);
        s[1] = -t * std::cos(phi + std::numbers::pi / 3.0);
        s[2] = -t * std::cos(phi - std::numbers::pi / 3.0);
        return 3;
    }
    // The usual sum of two cube roots would cancel.
    const double u = std::cbrt(std::abs(q) + std::sqrt(discriminant));
    s[0] = q > 0.0 ? p / u - u : u - p / u;
    return 1;
}

/// y^4 + p y^2 + q y + r = 0, by Ferrari's method.
int SolveDepressedQuartic(double p, double q, double r, double* s) {
    if (MATHHACK_isZero(r)) {
        const double cubic[] = {q, p, 0.0, 1.0};
        const int count = MATHHACK_solveCubic(cubic, s);
        s[count] = 0.0;
        return count + 1;
    }
    const double resolvent[] = {0.5 * r * p - 0.125 * q * q, -r, -0.5 * p, 1.0};
    MATHHACK_solveCubic(resolvent, s);
    const double z = s[0];
    const std::optional<double> u = RealSquareRoot(z * z - r);
    const std::optional<double> v = RealSquareRoot(2.0 * z - p);
    if (!u || !v)
        return 0;

    const double slope = q < 0.0 ? -*v : *v;
    const double first[] = {z - *u, slope, 1.0};
    const double second[] = {z + *u, -slope, 1.0};
    const int count = MATHHACK_solveQuadric(first, s);
    return count + MATHHACK_solveQuadric(second, s + count);
}

} // namespace

bool MATHHACK_isZero(double x) {
    return x > -tolerance && x < tolerance;
}

int MATHHACK_solveLinear(const double* c, double* s) {
    if (MATHHACK_isZero(c[1]))
        return 0;
    s[0] = -c[0] / c[1];
    return 1;
}

int MATHHACK_solveQuadric(const double* c, double* s) {
    if (MATHHACK_isZero(c[2]))
        return MATHHACK_solveLinear(c, s);
    const double p = c[1] / (2.0 * c[2]);
    const double discriminant = p * p - c[0] / c[2];
    if (MATHHACK_isZero(discriminant)) {
        s[0] = s[1] = -p;
        return 1;
    }
    if (discriminant < 0.0)
        return 0;
    s[0] = std::sqrt(discriminant) - p;
    s[1] = -std::sqrt(discriminant) - p;
    return 2;
}

int MATHHACK_solveCubic(const double* c, double* s) {
    const double a = c[2] / c[3];
    const double b = c[1] / c[3];
    const double constant = c[0] / c[3];
    const double aSquared = a * a;
    const double p = third * (-third * aSquared + b);
    const double q = 0.5 * (2.0 / 27.0 * a * aSquared - third * a * b + constant);
    return ShiftRoots(s, SolveDepressedCubic(p, q, s), third * a);
}

int MATHHACK_solveQuartic(const double* c, double* s) {
    const double a = c[3] / c[4];
    const double b = c[2] / c[4];
    const double linear = c[1] / c[4];
    const double constant = c[0] / c[4];
    const double aSquared = a * a;
    const double p = -0.375 * aSquared + b;
    const double q = 0.125 * aSquared * a - 0.5 * a * b + linear;
    const double r = -3.0 / 256.0 * aSquared * aSquared + 0.0625 * aSquared * b - 0.25 * a * linear + constant;
    return ShiftRoots(s, SolveDepressedQuartic(p, q, r, s), 0.25 * a);
}
