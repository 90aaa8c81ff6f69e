#pragma once

#include "app/document/SurveyData.h"

/// A simulated survey of an office floor of 48 m x 28 m: the plan, some 150 points, 8 access points on both bands, a
/// GPS reference, and the walls and radios of the same floor for planning.
SurveyData MakeSampleSurvey();

/// Where the sample's access points really are, by AP index, in survey millimetres.
std::vector<QPoint> SampleAPPositions();

/// A large simulated survey for benchmarks: points about 2 m apart in rows, each hearing its nearest access points.
/// The plan grows with the number of points. The same arguments give the same survey.
SurveyData MakeLargeSurvey(int points = 5000, int accessPoints = 300, int readingsPerPoint = 40);
