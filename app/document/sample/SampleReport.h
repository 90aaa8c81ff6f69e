#pragma once

#include "app/document/SurveyData.h"

/// Gives the sample survey a report that is ready to generate.
void AddSampleReport(SurveyData& survey);

/// The report templates that ship with the program, by file name.
std::map<QString, SurveyData> MakeReportTemplates();

/// Replaces the report by one item of each kind, each about all access points, and adds simulated spectrum sweeps so
/// that the interference map has something to show.
void AddOneItemOfEachKind(SurveyData& survey);

/// Gives every data point a 2.4 GHz sweep, with a source of noise near the plan's bottom-left corner.
void AddSimulatedSweeps(SurveyData& survey);
