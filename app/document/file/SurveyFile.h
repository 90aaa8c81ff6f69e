#pragma once

#include "app/document/SurveyData.h"
#include "app/shell/base/Status.h"

// The ".hqs" file; docs/survey-file.md describes it.

/// Fills `survey`, which should be empty. On failure it holds a part of the file and is of no use.
Status ReadSurveyFile(const QString& path, SurveyData& survey, QString* warning = nullptr);
Status WriteSurveyFile(const QString& path, const SurveyData& survey);
