#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

// Matrix arithmetic on plain row-major arrays, for the matrix and transformation components.

/// Zeroed working values. Up to a 4 x 4 matrix they stay on the stack.
class WorkValues {
public:
    explicit WorkValues(std::size_t count) : m_large(count > inlineCount ? count : 0) {}

    double* data() { return m_large.empty() ? m_small.data() : m_large.data(); }
    double& operator[](std::size_t index) { return data()[index]; }

private:
    static constexpr std::size_t inlineCount = 16;
    std::array<double, inlineCount> m_small{};
    std::vector<double> m_large;
};

/// As MultiplyMatrices, for a shape known when compiling, which the compiler can unroll. Each sum adds the same terms
/// in the same order, so the products are the same to the bit, but for the NaN that one of two NaNs would give.
template <int rows, int inner, int columns>
void MultiplyFixedMatrices(const double* left, const double* right, double* product) {
    for (int row = 0; row < rows; ++row) {
        // A row's sums grow side by side, each term for term as in the plain order.
        std::array<double, columns> sums{};
        for (int k = 0; k < inner; ++k) {
            const double factor = left[row * inner + k];
            for (int column = 0; column < columns; ++column)
                sums[column] += factor * right[k * columns + column];
        }
        for (int column = 0; column < columns; ++column)
            product[row * columns + column] = sums[column];
    }
}

/// The plain product, term after term, out of line so that no caller's known shape lets the compiler pair its sums.
void MultiplyMatricesInOrder(const double* left, const double* right, int rows, int inner, int columns,
                             double* product);

/// product := left (rows x inner) times right (inner x columns). The product must not overlap an operand.
inline void MultiplyMatrices(const double* left, const double* right, int rows, int inner, int columns,
                             double* product) {
    // Transformations are 4 x 4, and the points and directions they move 4 x 1. A sum may take its terms in either
    // order there, which changes nothing but which of two NaNs it gives, and a NaN operand leaves a NaN in the
    // product: a product without any NaN is the plain one to the bit, and one with a NaN (or with infinities that
    // cancel in the check) is made again the plain way, so that it gives the NaNs that it gave before.
    if (rows == 4 && inner == 4 && (columns == 4 || columns == 1)) {
        if (columns == 4)
            MultiplyFixedMatrices<4, 4, 4>(left, right, product);
        else
            MultiplyFixedMatrices<4, 4, 1>(left, right, product);
        double total = 0.0;
        for (int i = 0; i < 4 * columns; ++i)
            total += product[i];
        if (!std::isnan(total))
            return;
    }
    MultiplyMatricesInOrder(left, right, rows, inner, columns, product);
}

void SetIdentityMatrix(double* values, int order);

/// The determinant, by elimination in `values`, which are used up.
double EliminateToDeterminant(double* values, int order);

/// False for a singular matrix, leaving `inverse` undefined. The two must not overlap.
[[nodiscard]] bool InvertMatrix(const double* values, int order, double* inverse);
