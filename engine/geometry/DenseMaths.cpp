#include "engine/geometry/DenseMaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int PivotRow(const double* values, int order, int column) {
    int pivot = column;
    for (int row = column + 1; row < order; ++row) {
        if (std::abs(values[row * order + column]) > std::abs(values[pivot * order + column]))
            pivot = row;
    }
    return pivot;
}

void SwapRows(double* values, int order, int first, int second) {
    if (first != second)
        std::swap_ranges(values + first * order, values + (first + 1) * order, values + second * order);
}

/// Takes `factor` times the source row from the target row. What is left of two terms that cancel is rounding, and
/// becomes zero: so a singular matrix is recognised whatever the scale of its rows and columns.
void EliminateRow(double* target, const double* source, int count, double factor) {
    constexpr double rounding = 16.0 * std::numeric_limits<double>::epsilon();
    for (int i = 0; i < count; ++i) {
        const double term = factor * source[i];
        const double rest = target[i] - term;
        target[i] = std::abs(rest) <= rounding * std::abs(term) ? 0.0 : rest;
    }
}

} // namespace

void MultiplyMatricesInOrder(const double* left, const double* right, int rows, int inner, int columns,
                             double* product) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            double sum = 0.0;
            for (int k = 0; k < inner; ++k)
                sum += left[row * inner + k] * right[k * columns + column];
            product[row * columns + column] = sum;
        }
    }
}

void SetIdentityMatrix(double* values, int order) {
    std::fill_n(values, order * order, 0.0);
    for (int i = 0; i < order; ++i)
        values[i * order + i] = 1.0;
}

double EliminateToDeterminant(double* values, int order) {
    double determinant = 1.0;
    for (int column = 0; column < order; ++column) {
        const int pivotRow = PivotRow(values, order, column);
        SwapRows(values, order, column, pivotRow);
        const double pivot = values[column * order + column];
        if (pivot == 0.0)
            return 0.0;
        determinant *= pivotRow == column ? pivot : -pivot;
        for (int row = column + 1; row < order; ++row)
            EliminateRow(values + row * order, values + column * order, order, values[row * order + column] / pivot);
    }
    return determinant;
}

bool InvertMatrix(const double* values, int order, double* inverse) {
    const int count = order * order;
    WorkValues work(count);
    std::copy_n(values, count, work.data());
    SetIdentityMatrix(inverse, order);

    for (int column = 0; column < order; ++column) {
        const int pivotRow = PivotRow(work.data(), order, column);
        SwapRows(work.data(), order, column, pivotRow);
        SwapRows(inverse, order, column, pivotRow);
        const double pivot = work[column * order + column];
        if (pivot == 0.0 || !std::isfinite(pivot))
            return false;
        for (int row = 0; row < order; ++row) {
            if (row == column)
                continue;
            const double factor = work[row * order + column] / pivot;
            EliminateRow(&work[row * order], &work[column * order], order, factor);
            EliminateRow(inverse + row * order, inverse + column * order, order, factor);
        }
    }
    for (int row = 0; row < order; ++row) {
        for (int column = 0; column < order; ++column)
            inverse[row * order + column] /= work[row * order + row];
    }
    return std::all_of(inverse, inverse + count, [](double value) { return std::isfinite(value); });
}
