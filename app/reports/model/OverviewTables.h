#pragma once

#include <QString>

#include <vector>

class CZubDoc;
class ReportItem;

/// One block of the survey overview. All texts are plain.
struct OverviewTable {
    struct Row {
        QString label;
        QString value;
    };

    QString heading;
    std::vector<Row> rows;
};

struct OverviewTables {
    OverviewTable description;
    OverviewTable location;
    OverviewTable information; ///< The only one that depends on the AP filter.
};

/// Sums up a survey, counting the readings of the access points that the AP filter text names.
OverviewTables GetOverviewTables(const CZubDoc& survey, const QString& apFilter);

/// The blocks that an overview item includes.
struct OverviewContent {
    std::vector<OverviewTable> tables;
    bool includesNotes = false;
    QString notes; ///< Empty unless included.
};

OverviewContent GetOverviewContent(const CZubDoc& survey, const ReportItem& item);
