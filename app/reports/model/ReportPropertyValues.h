#pragma once

#include "app/reports/model/ItemCatalogue.h"
#include "app/shell/base/Units.h"

class CZubDoc;

/// The report properties that the user edits, as rows of a property grid.
const std::vector<OptionSpec>& EditableReportProperties();

/// A report property as a whole number in its stored unit, kept within the limits that make sense for it.
int ReportPropertyNumber(const CZubDoc& survey, const QString& key);

/// A report property as it is shown: the confidence radius in feet or metres, margins in inches or millimetres.
QString ShownReportProperty(const CZubDoc& survey, const QString& key, Unit unit);

/// Stores a property given as it is shown, and says whether that changed the report.
bool StoreReportProperty(CZubDoc& survey, const QString& key, const QString& shown, Unit unit);
