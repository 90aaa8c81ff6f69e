#pragma once

#include "app/document/SurveyData.h"
#include "app/shell/base/Status.h"

/// "SurveyData.xml": everything of a survey but its report and its pictures.
QByteArray WriteSurveyXml(const SurveyData& survey);

/// Once this has succeeded, every stored index can be used unchecked.
Status ReadSurveyXml(const QByteArray& text, SurveyData& survey);
