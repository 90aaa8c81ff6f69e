#pragma once

#include "engine/geometry/DenseMaths.h"

#include <algorithm>

/// What a vector is extended by: a point feels the translation, a direction does not.
enum class HomogeneousKind { Direction = 0, Point = 1 };

/// The `order` values of matrix x vector. A shorter vector is extended by zeros and its homogeneous coordinate.
inline WorkValues MultiplyHomogeneous(const double* matrix, int order, const double* vector, int rows,
                                      HomogeneousKind kind) {
    WorkValues column(order);
    column[order - 1] = static_cast<double>(kind);
    std::copy_n(vector, std::min(rows, order), column.data());
    WorkValues product(order);
    MultiplyMatrices(matrix, column.data(), order, order, 1, product.data());
    return product;
}
