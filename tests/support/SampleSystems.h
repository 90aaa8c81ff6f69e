#pragma once

#include "protocol/SystemRecords.h"

#include <algorithm>
#include <cmath>

/// A thin wall from the floor to 3 m.
inline void MakeWall(e_Barrier_& wall, double x1, double y1, double x2, double y2, eMedium medium, double thickness) {
    wall.points = NewVector(x1, y1, 0);
    wall.points->next = NewVector(x2, y2, 0);
    wall.height_upper = 3;
    wall.medium = medium;
    wall.thickness = thickness;
}

/// Square rooms of 5 m with concrete outside and plasterboard inside, one radio near the middle, and the planner's
/// grid of sample points. 10 x 6 rooms have 136 walls.
inline SystemPtr OfficeFloor(int columns, int rows, double rayGap) {
    constexpr double room = 5;
    SystemPtr system(NewSystem());
    const double width = system->xMax = columns * room;
    const double depth = rows * room;
    system->yMin = -depth;
    system->only2d = false;
    system->rayGap = rayGap;
    system->traceLimit = 6;

    ListAppender walls(system->barriers);
    const auto addWall = [&](int column, int row, int toColumn, int toRow, bool outside) {
        MakeWall(walls.Append(), column * room, -row * room, toColumn * room, -toRow * room,
                 outside ? MEDIUM_CONCRETE : MEDIUM_PLASTERBOARD, outside ? 0.2 : 0.1);
    };
    for (int column = 0; column <= columns; ++column) {
        for (int row = 0; row <= rows; ++row) {
            if (column < columns)
                addWall(column, row, column + 1, row, row == 0 || row == rows);
            if (row < rows)
                addWall(column, row, column, row + 1, column == 0 || column == columns);
        }
    }
    SetVec(&NewAccessPoint(system.get())->location, columns / 2 * room + 2.3, -(rows / 2 * room + 1.9), 2.5);

    const double longer = std::max(width, depth);
    const double spacing = longer < 41 ? 2 : longer / std::trunc(4 * std::log2(longer) + 1);
    ListAppender samples(system->samplePoints);
    for (double y = -depth; y <= 0.001; y += spacing) {
        for (double x = 0; x <= width + 0.001; x += spacing)
            SetVec(&samples.Append().location, x, y, 1);
    }
    return system;
}
