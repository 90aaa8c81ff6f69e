#pragma once

// Real roots in closed form. A polynomial is its coefficients `c`, constant term first. The roots go, unsorted, into
// `s`, which has room for as many as the degree; the result is how many there are.

bool MATHHACK_isZero(double x);
int MATHHACK_solveLinear(const double* c, double* s);
/// A double root counts once.
int MATHHACK_solveQuadric(const double* c, double* s);
/// c[3] must not be 0.
int MATHHACK_solveCubic(const double* c, double* s);
/// c[4] must not be 0.
int MATHHACK_solveQuartic(const double* c, double* s);
