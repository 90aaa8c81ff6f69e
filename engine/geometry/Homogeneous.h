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

/// The order of a transformation in space.
constexpr int spatialOrder = 4;

/// MultiplyHomogeneous for a matrix of the spatial order, the same to the bit, without its zeroed working buffers.
inline void MultiplySpatial(const double* matrix, const double* vector, int rows, HomogeneousKind kind,
                            double (&product)[spatialOrder]) {
    double column[spatialOrder] = {0, 0, 0, static_cast<double>(kind)};
    std::copy_n(vector, std::min(rows, spatialOrder), column);
    MultiplyMatrices(matrix, column, spatialOrder, spatialOrder, 1, product);
}

/// Hands `use` the product of MultiplyHomogeneous and gives back what it returns: for a matrix of the spatial order,
/// which places nearly every point and direction of a scene, without the working buffers.
template <typename Use>
decltype(auto) WithHomogeneousProduct(const double* matrix, int order, const double* vector, int rows,
                                      HomogeneousKind kind, Use use) {
    if (order == spatialOrder) {
        double product[spatialOrder];
        MultiplySpatial(matrix, vector, rows, kind, product);
        return use(static_cast<const double*>(product));
    }
    WorkValues product = MultiplyHomogeneous(matrix, order, vector, rows, kind);
    return use(static_cast<const double*>(product.data()));
}
