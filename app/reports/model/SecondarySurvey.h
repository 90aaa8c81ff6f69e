#pragma once

#include "app/document/CZubDoc.h"

// The survey that a difference map subtracts.

/// Asks whether to compare two surveys whose floor plans differ, and says how they do. Empty when they are the same.
QString PlanMismatchQuestion(const SurveyData& current, const SurveyData& secondary);

/// Moves the second survey's data points so that its plan lies on the current one, and drops those that then lie
/// outside the current survey.
void AlignSecondarySurvey(CZubDoc& secondary, const SurveyData& current);
