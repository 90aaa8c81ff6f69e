#pragma once

#include <QStringList>

#include <vector>

class CZubDoc;
class ReportItem;

/// One row of the AP list.
struct _APListData {
    int apIndex = 0;
    QString ssid;
    QString name;
    QString mac; ///< With the vendor in place of its first half, where known.
    QString channel;
    int rateMbps = 0;
    QString security;
    QString mode;
    int aveSnr = 0;
    int maxSnr = 0;
    int minSnr = 0;
    /// The readings that came with a noise level; without any, the ratios are unknown and their cells stay empty.
    int snrReadings = 0;
    int assocPoints = 0;
    int nonAssocPoints = 0;

    /// The plain text of each column.
    QStringList Cells() const;
};

struct APListColumn {
    enum Index { Ssid, Number, Name, Mac, Channel, Rate, Security, Mode, AveSnr, MaxSnr, MinSnr, Assoc, NonAssoc };

    QString sortName; ///< What the options "PrimarySort" and "SecondarySort" call it.
    QString heading;  ///< A line feed marks where a narrow column breaks it.
    QString pdfHeading;
    Qt::Alignment alignment;
};

const std::vector<APListColumn>& APListColumns();

/// A row for every access point of the survey, in AP order.
std::vector<_APListData> BuildAPListRows(const CZubDoc& survey);

/// The rows that the item's AP filter names, in the order of its sort options.
std::vector<_APListData> SelectAPListRows(const std::vector<_APListData>& rows, const ReportItem& item);
