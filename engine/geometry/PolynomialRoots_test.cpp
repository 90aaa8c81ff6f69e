#include "engine/geometry/PolynomialRoots.h"
#include "engine/geometry/Vectors_test.h"

TEST(PolynomialRoots, AgreeWithFactoredPolynomials) {
    const std::pair<Values, Values> cases[] = {
        {{2, 4}, {-0.5}},
        {{0, 1e-10}, {}},
        {{1, -2, 1}, {1}},
        {{-1, 0, 1}, {1, -1}},
        {{1, 0, 1}, {}},
        {{2, 4, 0}, {-0.5}},
        {{-6, 11, -6, 1}, {3, 2, 1}},
        {{2, -3, 0, 1}, {-2, 1}},
        {{0, 0, 0, 1}, {0}},
        {{-1, 0, 0, 1}, {1}},
        {{4, 2, 4, 2}, {-2}},
        {{24, -50, 35, -10, 1}, {2, 1, 4, 3}},
        {{-1, 0, 0, 0, 1}, {1, -1}},
        {{1, 0, 0, 0, 1}, {}},
        {{4, 0, -5, 0, 1}, {-1, -2, 2, 1}},
        {{0, 6, -7, 0, 1}, {2, 1, -3, 0}},
    };
    constexpr std::array solvers = {MATHHACK_solveLinear, MATHHACK_solveQuadric, MATHHACK_solveCubic,
                                    MATHHACK_solveQuartic};
    for (const auto& [coefficients, expected] : cases) {
        Values roots(coefficients.size() - 1);
        roots.resize(solvers[roots.size() - 1](coefficients.data(), roots.data()));
        EXPECT_TRUE(Holds(roots, expected, 1e-9)) << testing::PrintToString(coefficients);
    }
}
