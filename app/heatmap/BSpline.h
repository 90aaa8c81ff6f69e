#pragma once

#include <QSize>

#include <cstdint>
#include <vector>

/// The lowest value an interpolated grid holds. It stands for "not heard", and is above 0 so that it is still drawn.
constexpr float kNotHeardValue = 0.011f;

/// A measured value at a position in whole or fractional units from the grid's origin.
struct SamplePoint {
    float x = 0;
    float y = 0;
    float value = 0;
    /// How many readings at this position the sample stands for; `value` is then their mean.
    float weight = 1;
};

/// The level that the surface is fitted on top of. A B-spline fit does not quite reproduce a constant: where samples
/// are scarce it sags towards this level, by a share of the samples' height above it.
enum class Baseline {
    Zero,      ///< Errs towards "not heard", the safe side for a map of coverage.
    SampleMean ///< Raising all samples raises the whole surface by just as much, which a difference needs.
};

/// Multilevel B-spline approximation (Lee, Wolberg and Shin, 1997) of scattered samples.
///
/// The samples lie within 0..extent - 1 on each axis. The result has `grid` values, row by row with the lowest y first:
/// the control coefficients of the finest lattice, never below kNotHeardValue. An extent with more nodes than
/// `latticeBudget` is scaled down first, which bounds both time and memory.
std::vector<float> InterpolateMBA(std::vector<SamplePoint> samples, QSize extent, QSize grid,
                                  std::int64_t latticeBudget, Baseline baseline);
