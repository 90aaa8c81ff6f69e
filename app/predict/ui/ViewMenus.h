#pragma once

#include "app/predict/model/BarrierGeometry.h"
#include "app/predict/model/RadioPlan.h"

#include <QPoint>

class CPredictFrame;

// The context menus of the predictive view. Each returns when it has been closed and its choice carried out.

/// For the floor, or without a point for the empty space around it.
void ShowGroundMenu(CPredictFrame& frame, QPoint globalPosition, std::optional<FloorVector> point);
/// For the selected barrier, which was clicked at `point`.
void ShowBarrierMenu(CPredictFrame& frame, QPoint globalPosition, FloorVector point);
/// For the marker of the selected radio.
void ShowRadioContextMenu(CPredictFrame& frame, QPoint globalPosition);
/// Selects one of several markers that stand at one spot.
void ShowMultiRadioMenu(CPredictFrame& frame, QPoint globalPosition, const std::vector<RadioItemId>& markers);
