#pragma once

#include "app/reports/model/OverviewTables.h"

#include <QStringList>

#include <vector>

class PdfPages;

/// Lays out the AP list from the current position on, over as many pages as it needs. Each row has one plain text
/// per column of APListColumns.
void PdfWriteTable(PdfPages& pages, const std::vector<QStringList>& rows);

/// Lays out the blocks of a survey overview as one table.
void PdfWriteOverview(PdfPages& pages, const OverviewContent& overview);
