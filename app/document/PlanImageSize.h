#pragma once

#include <QSize>

/// Whether an image of this size can be decoded at all: its pixels must fit in one QImage.
bool CanDecodePlanImage(QSize size);

/// The size at which a raster plan is kept: its own, unless the copies made for heat maps would not fit in memory.
QSize ReducedPlanSize(QSize size);
