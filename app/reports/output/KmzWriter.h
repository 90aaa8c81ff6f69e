#pragma once

#include "app/reports/kml/KmlWriter.h"
#include "app/reports/output/ReportWriter.h"

/// Writes a report for globe viewers: a KML document with a folder for each item, packed with all its pictures.
class KmzWriter : public ReportWriter {
public:
    KmzWriter(const CZubDoc& survey, ReportSettings settings, int itemCount);

    Status Open() override;
    /// Opens the item's folder, into which its renderer may write.
    void PreparePage(const ReportItem& item, RptPageOutput& page) override;
    Status WritePage(const ReportItem& item, const RptPageOutput& page) override;
    Status Finish() override;

private:
    using PackedFile = std::pair<QString, QByteArray>;

    QString NextImageName();

    QByteArray m_document;
    QXmlStreamWriter m_xml{&m_document};
    KmlWriter m_kml;
    std::vector<PackedFile> m_pageImages;
    std::optional<PackedFile> m_floorPlan;
    int m_imageNumber = 0;
};
